#include "AmountText.h"

#include "core/ProgramState.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace receipts {

double roundToFen(double amount)
{
    return text::roundedNumber(amount, 2);
}

} // namespace receipts

QString FormatAmount(double value, int decimals)
{
    // Fewer decimals than the fen round the value once, straight from its text; more show
    // the amount to the fen with trailing zeros.
    if (decimals >= 0 && decimals <= 2)
        return text::fixedNumber(value, decimals);
    const double amount = receipts::roundToFen(value);
    if (decimals > 2 && decimals <= 5)
        return text::fixedNumber(amount, decimals);
    return text::generalNumber(amount);
}

QString FormatAmount(double value)
{
    return FormatAmount(value, State().AmountDecimals);
}

QString GetAmountDigit(int position, double amount)
{
    const QString t = text::fixedNumber(amount, 2);
    const qsizetype len = t.size();
    auto fromEnd = [&](qsizetype n) { return len >= n ? QString(t.at(len - n)) : QString(); };
    switch (position) {
    case 0: return fromEnd(1);
    case 1: return fromEnd(2);
    case 2: return fromEnd(4);
    case 3: case 4: case 5: case 6: case 7: case 8: return fromEnd(position + 2);
    case 9: return len >= 11 ? t.left(len - 10) : QString();
    default: return QString();
    }
}

QString AmtToCN(double amount)
{
    static const char16_t* const names[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
    static const char16_t* const units[] = {u"元", u"拾", u"佰", u"仟", u"万", u"拾", u"佰", u"仟",
                                            u"亿", u"拾", u"佰", u"仟", u"万亿", u"拾", u"佰"};
    // The amount to the fen, as the digit boxes show it: never cut, never a negative zero.
    const QString t = text::fixedNumber(amount, 2);
    if (t.isEmpty())
        return QString();
    qsizetype i = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        i = 1;
    QString integer, fraction;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString(); // exponent form
        (inFraction ? fraction : integer).append(c);
    }
    if (integer.isEmpty() || integer.size() > 15)
        return QString();
    const int jiao = fraction.size() > 0 ? fraction.at(0).unicode() - '0' : 0;
    const int fen = fraction.size() > 1 ? fraction.at(1).unicode() - '0' : 0;
    const bool whole = jiao == 0 && fen == 0;
    const bool zeroInteger = integer == QLatin1String("0");

    QString out;
    if (negative)
        out += QStringView(u"负");
    bool pendingZero = false;
    const qsizetype n = integer.size();
    for (qsizetype k = 0; k < n; ++k) {
        const int place = int(n - k);
        const int d = integer.at(k).unicode() - '0';
        const int g = (place - 1) % 4;
        if (d != 0) {
            if (pendingZero) {
                out += QStringView(u"零");
                pendingZero = false;
            }
            out += QStringView(names[d]);
            out += QStringView(units[place - 1]);
        } else if (g != 0) {
            pendingZero = true;
        } else {
            if (zeroInteger) {
                if (whole)
                    out += QStringView(u"零元");
            } else if (place == 1) {
                out += QStringView(u"元");
            } else {
                bool above = false;
                for (int a = place + 1; a <= place + 3 && a <= n; ++a)
                    above = above || integer.at(n - a) != QLatin1Char('0');
                if (above)
                    out += QStringView(units[place - 1]);
            }
            pendingZero = false;
        }
    }
    if (whole) {
        out += QStringView(u"整");
    } else {
        if (jiao != 0) {
            out += QStringView(names[jiao]);
            out += QStringView(u"角");
        } else if (!zeroInteger) {
            out += QStringView(u"零");
        }
        if (fen != 0) {
            out += QStringView(names[fen]);
            out += QStringView(u"分");
        }
    }
    return out;
}
