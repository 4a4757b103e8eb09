/*
 * Appends an import's error lines to the error log in one write, each ending in the same bracketed
 * time stamp and joined by CRLF; an empty list writes nothing.
 */
#include "ImportRunResult.h"

#include "core/ErrorLog.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

namespace dataimport {

void logImportErrors(const QStringList& errors)
{
    if (errors.isEmpty())
        return;
    const QString stamp = QStringLiteral("【") + text::dateTimeText(sys::now()) + QStringLiteral("】");
    QStringList entries;
    for (const QString& line : errors)
        entries << line + stamp;
    AppendErrorLog(entries.join(QStringLiteral("\r\n")));
}

} // namespace dataimport
