#include "ReceiptEntryWindows.h"

#include "TForm_AA_Company_Edit2.h"
#include "TForm_SS_Sale.h"
#include "TForm_XT_GridConfig.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"

namespace {
std::function<void(TForm_SS_Sale&)>& createdHook()
{
    static std::function<void(TForm_SS_Sale&)> hook;
    return hook;
}
} // namespace

void SetReceiptEntryCreatedHook(std::function<void(TForm_SS_Sale&)> hook)
{
    createdHook() = std::move(hook);
}

void RegisterReceiptEntryWindows()
{
    MainCommands::registerHandler(QStringLiteral("单据录入"), [](TForm_Main& main) {
        main.OpenChildWindow(
            QStringLiteral("单据录入"),
            [] {
                auto* sale = new TForm_SS_Sale;
                if (createdHook())
                    createdHook()(*sale);
                return sale;
            },
            true);
    });
    MainCommands::registerHandler(QStringLiteral("表格列配置"), [](TForm_Main& main) {
        TForm_XT_GridConfig dialog(&main);
        dialog.exec();
    });
    MainCommands::registerHandler(QStringLiteral("交费提醒"), [](TForm_Main& main) {
        auto* list = new TForm_AA_Company_Edit2(&main);
        list->showMaximized();
    });
}
