#include "SqlPieces.h"

#include "platform/text/DateText.h"

namespace db {

namespace {

// The text with "\", "%" and "_" escaped by "\".
QString likeEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace

QString containsPattern(const QString& keyword)
{
    // SQLite reads a pattern only up to a NUL, which would drop the closing "%" and all
    // after it: the keyword ends at its first NUL.
    const QString typed = keyword.left(keyword.indexOf(QChar(0)));
    QString cut = typed.left(KeywordMaxLength);
    // Never cut a character of two halves in two.
    if (cut.size() < typed.size() && !cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return QLatin1Char('%') + likeEscaped(cut) + QLatin1Char('%');
}

QString likeParam(const QString& column)
{
    return column + QStringLiteral(" like ? escape '\\'");
}

QString dayRangeSql(const QString& column)
{
    return QStringLiteral("%1>=? and %1<?").arg(column);
}

Params dayRangeParams(const QDate& from, const QDate& to)
{
    return {text::dateText(from), text::dateText(to.addDays(1))};
}

Params monthRangeParams(const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    return dayRangeParams(first, first.addMonths(1).addDays(-1));
}

QString quotedName(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace db
