#include "InfoBox.h"

#include "core/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/sys/Prompter.h"

#include <exception>

void ShowInfoBox(const QString& text)
{
    sys::prompter().message({sys::PromptIcon::Information, QStringLiteral("提示"), text, sys::Ok, sys::Ok});
}

void ShowExceptionBox(const QString& message)
{
    sys::prompter().message({sys::PromptIcon::Critical, AppTitleBuiltIn, message, sys::Ok, sys::Ok});
}

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const db::DbError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}
