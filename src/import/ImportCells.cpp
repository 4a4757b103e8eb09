/*
 * Reads imported sheet cells as numbers or as the program's date and time texts. Each function
 * first applies compatibility normalisation and trimming. It then matches one anchored pattern and
 * passes the pieces to the shared parsers and formatters. Unmatched text gives nothing, or an
 * empty text.
 */
#include "ImportCells.h"

#include "platform/sheet/CellText.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dataimport {

namespace {

// Full-width digits, signs, points, commas and blanks become their ASCII forms (and ￥
// becomes ¥); then the blanks around the text go.
QString plainForm(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

// The first serial after the last day a sheet can hold (9999-12-31).
constexpr double SerialEnd = 2958466;

} // namespace

std::optional<double> sheetNumber(const QString& text)
{
    // Captures an outer sign, an optional ¥ with its own sign, and the digits, which take either
    // strict three-digit comma groups or a bare run. For example, "¥-1,200.50" gives the signs ""
    // and "-" and the digits "1,200.50".
    static const QRegularExpression written(QStringLiteral(
        "^([+-]?)\\s*(?:¥\\s*([+-]?))?\\s*((?:\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.\\d*)?(?:[eE][+-]?\\d+)?)$"));
    const auto m = written.match(plainForm(text));
    if (!m.hasMatch())
        return std::nullopt;
    const QString outerSign = m.captured(1);
    const QString innerSign = m.captured(2);
    // A sign on both sides of ¥, as in "-¥-5", is refused.
    if (!outerSign.isEmpty() && !innerSign.isEmpty())
        return std::nullopt;
    QString digits = m.captured(3);
    digits.remove(QLatin1Char(','));
    return text::parseNumber(outerSign + innerSign + digits);
}

std::optional<int> wholeNumber(const QString& text)
{
    const auto v = sheetNumber(text);
    // Fractions and values outside int's range are refused, so the cast cannot overflow: 3.0 gives
    // 3, and 2.5 gives nothing.
    if (!v || *v != std::floor(*v) || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

QString dateCellText(const QString& text, bool date1904)
{
    static const QRegularExpression serial(QStringLiteral("^\\d+(\\.\\d+)?$"));
    static const QRegularExpression written(QStringLiteral(
        "^(\\d{4})\\s*[年./-]\\s*(\\d{1,2})\\s*[月./-]\\s*(\\d{1,2})\\s*日?"
        "(?:(?:\\s+|T|(?<=日))(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?$"));
    const QString t = plainForm(text);
    if (t.isEmpty())
        return QString();
    if (serial.match(t).hasMatch()) {
        const double days = t.toDouble();
        // A serial below 1 is a bare time, no day.
        return days >= 1 && days < SerialEnd ? sheet::serialDateText(days, date1904) : QString();
    }
    if (const auto m = written.match(t); m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        QTime time(0, 0);
        if (m.capturedLength(4) > 0)
            time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // An impossible part, such as "2023-2-30" or "25:00", makes QDate or QTime invalid, so the
        // result is empty rather than rolled over.
        if (!date.isValid() || !time.isValid())
            return QString();
        // A time of exactly midnight, written or left out, gives the date alone.
        return time == QTime(0, 0) ? text::dateText(date) : text::dateTimeText(QDateTime(date, time));
    }
    const QTime time = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    return time.isValid() ? text::timeText(time) : QString();
}

} // namespace dataimport
