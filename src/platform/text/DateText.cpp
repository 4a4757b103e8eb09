#include "DateText.h"

#include <QRegularExpression>

namespace text {

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dateTimeText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QDateTime parseDateTime(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return QDateTime();
    QTime time(0, 0, 0);
    if (m.capturedLength(4) > 0) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return QDateTime();
    }
    return QDateTime(date, time);
}

QDate parseDate(const QString& text)
{
    return parseDateTime(text).date();
}

QString formatDatePattern(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    const QString p = pattern;
    QString out;
    bool afterHour = false;
    auto pad2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p.at(i).toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = p.indexOf(p.at(i), i + 1);
            const int stop = end < 0 ? p.size() : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = run(c);
        if (c == QLatin1Char('y')) {
            out += n <= 2 ? pad2(d.year() % 100) : QString::number(d.year());
            afterHour = false;
        } else if (c == QLatin1Char('m')) {
            const int v = afterHour ? t.minute() : d.month();
            out += n >= 2 ? pad2(v) : QString::number(v);
            afterHour = false;
        } else if (c == QLatin1Char('d')) {
            out += n >= 2 ? pad2(d.day()) : QString::number(d.day());
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            out += n >= 2 ? pad2(t.hour()) : QString::number(t.hour());
            afterHour = true;
        } else if (c == QLatin1Char('n')) {
            out += n >= 2 ? pad2(t.minute()) : QString::number(t.minute());
            afterHour = false;
        } else if (c == QLatin1Char('s')) {
            out += n >= 2 ? pad2(t.second()) : QString::number(t.second());
            afterHour = false;
        } else {
            out += p.mid(i, n);
        }
        i += n;
    }
    return out;
}

} // namespace text
