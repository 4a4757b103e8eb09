#include "NumberText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace text {

QString generalNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    // As printf's "%.15g" writes it, without printf's slow multi-precision path.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
    QString s = QString::fromLatin1(buf, qsizetype(end - buf));
    // printf writes "1e+20"; the program's texts read "1E20".
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1);
        if (exponent.startsWith(QLatin1Char('+')))
            exponent.remove(0, 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        if (negative)
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        s = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return s;
}

QString fixedNumber(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return QString();
    // Round the decimal text of the value, never the binary value: printf would turn
    // 0.125 into "0.12" and 2.675 into "2.67".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const bool negative = std::signbit(value);
    QByteArray digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    int point = exponent + 1; // digits before the decimal point
    if (point < 1) {
        digits.prepend(QByteArray(1 - point, '0'));
        point = 1;
    }
    const qsizetype wanted = qsizetype(point) + decimals;
    if (digits.size() < wanted)
        digits.append(QByteArray(wanted - digits.size(), '0'));
    if (digits.size() > wanted) {
        const bool up = digits.at(wanted) >= '5';
        digits.truncate(wanted);
        if (up) {
            qsizetype i = wanted - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
            }
            if (i < 0) {
                digits.prepend('1');
                ++point;
            }
        }
    }
    QByteArray integer = digits.left(point);
    qsizetype lead = 0;
    while (lead < integer.size() - 1 && integer.at(lead) == '0')
        ++lead;
    integer.remove(0, lead);
    QByteArray out = integer;
    if (decimals > 0)
        out += '.' + digits.mid(point, decimals);
    const bool zero = out.count('0') + (decimals > 0 ? 1 : 0) == out.size();
    if (negative && !zero)
        out.prepend('-');
    return QString::fromLatin1(out);
}

double roundedNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    return parseNumber(fixedNumber(value, decimals)).value_or(value);
}

QString numberWithAtLeastDecimals(double value, int decimals)
{
    // The decimals the general form shows, counted through its exponent (1.25E-5 has 7).
    const QString general = generalNumber(value);
    const qsizetype e = general.indexOf(QLatin1Char('E'));
    const QString mantissa = e < 0 ? general : general.left(e);
    const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    const int shown = int(dot < 0 ? 0 : mantissa.size() - dot - 1) - (e < 0 ? 0 : general.mid(e + 1).toInt());
    return fixedNumber(value, std::max(decimals, shown));
}

std::optional<double> parseNumber(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!pattern.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble uses the C locale
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v == 0 ? 0.0 : v;
}

int toIntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

qint64 toInt64Or(const QString& text, qint64 fallback)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

} // namespace text
