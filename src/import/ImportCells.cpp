#include "ImportCells.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"

#include <QDateTime>

namespace dataimport {

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

double numberOr(const QString& text, double fallback)
{
    return text::parseNumber(text).value_or(fallback);
}

QString dateCellText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const QDateTime at = text::parseDateTime(t);
    if (at.isValid())
        return at.time() == QTime(0, 0) ? text::dateText(at.date()) : text::dateTimeText(at);
    const QTime time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (time.isValid())
        return text::timeText(time);
    return QString();
}

} // namespace dataimport
