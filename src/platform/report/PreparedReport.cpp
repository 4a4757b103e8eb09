/*
 * Collects the plain text of one prepared page, converting HTML text objects to plain text and
 * skipping every object that is not text.
 */
#include "PreparedReport.h"

#include <QTextDocumentFragment>

namespace report {

QString PreparedReport::pageText(int page) const
{
    QStringList lines;
    // A page index out of range gives an empty string.
    if (page < 0 || page >= pages.size())
        return {};
    for (const auto& item : pages.at(page).items) {
        if (item.kind() != ReportObject::Kind::Text)
            continue;
        lines << (item.html ? QTextDocumentFragment::fromHtml(item.text).toPlainText() : item.text);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace report
