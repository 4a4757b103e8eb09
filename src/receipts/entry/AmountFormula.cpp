#include "AmountFormula.h"

#include "platform/text/NumberText.h"

#include <cmath>

namespace {

const QString ErrorEmpty = QStringLiteral("公式错误，公式为空！");
const QString ErrorIllegal = QStringLiteral("公式错误，公式含有非法运算符！");
const QString ErrorNoClose = QStringLiteral("公式错误，没有配对的”)“！");
const QString ErrorMulEdge = QStringLiteral("公式错误，首或尾字符是*/运算符！");
const QString ErrorMulTail = QStringLiteral("公式错误，尾字符是”+-*/”运算符！");
const QString ErrorDivZero = QStringLiteral("公式错误，除数为零，无意义！");
const QString ErrorAddTail1 = QStringLiteral("公式错误，尾字符是“+-”运算符！");
const QString ErrorAddTail2 = QStringLiteral("公式错误，尾字符是+-运算符！");
const QString ErrorGeneral = QStringLiteral("公式错误！");

struct Failure {};

bool isAllowed(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringView(u"()*+-./[]{}").contains(c);
}

// A "+" or "-" that is an operator or a sign, not the sign of a value's exponent (1E-5).
bool isAddSub(const QString& t, qsizetype i)
{
    const QChar c = t.at(i);
    return (c == QLatin1Char('+') || c == QLatin1Char('-')) && !(i > 0 && t.at(i - 1) == QLatin1Char('E'));
}

bool isOperator(const QString& t, qsizetype i)
{
    const QChar c = t.at(i);
    return c == QLatin1Char('*') || c == QLatin1Char('/') || isAddSub(t, i);
}

double number(const QString& s)
{
    const auto v = text::parseNumber(s);
    if (!v || s.contains(QLatin1Char(' ')))
        throw Failure();
    return *v;
}

QString written(double v)
{
    if (!std::isfinite(v))
        throw Failure();
    return text::generalNumber(v);
}

QString evaluate(QString t, bool nested)
{
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return ErrorEmpty;
    for (const QChar c : std::as_const(t)) {
        // Inside a bracket an "E" can only come from a value the evaluator wrote itself.
        if (!isAllowed(c) && !(nested && c == QLatin1Char('E')))
            return ErrorIllegal;
    }
    for (QChar& c : t) {
        if (c == QLatin1Char('[') || c == QLatin1Char('{'))
            c = QLatin1Char('(');
        else if (c == QLatin1Char(']') || c == QLatin1Char('}'))
            c = QLatin1Char(')');
    }

    for (qsizetype open; (open = t.lastIndexOf(QLatin1Char('('))) >= 0;) {
        const qsizetype close = t.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0)
            return ErrorNoClose;
        t.replace(open, close - open + 1, evaluate(t.mid(open + 1, close - open - 1), true));
    }

    for (;;) {
        qsizetype p = -1;
        for (qsizetype i = 0; i < t.size() && p < 0; ++i)
            if (t.at(i) == QLatin1Char('*') || t.at(i) == QLatin1Char('/'))
                p = i;
        if (p < 0)
            break;
        if (p == 0 || p == t.size() - 1)
            return ErrorMulEdge;
        int signs = 0;
        qsizetype q;
        for (;;) {
            q = t.size();
            for (qsizetype i = p + 1; i < t.size(); ++i)
                if (isOperator(t, i)) {
                    q = i;
                    break;
                }
            if (q == t.size() - 1)
                return ErrorMulTail;
            if (t.at(p + 1) != QLatin1Char('-'))
                break;
            t.remove(p + 1, 1);
            ++signs;
        }
        const QString right = t.mid(p + 1, q - p - 1);
        qsizetype start = 0;
        for (qsizetype i = p - 1; i >= 0; --i)
            if (isAddSub(t, i)) {
                start = i == 0 ? 0 : i + 1;
                break;
            }
        const QString left = t.mid(start, p - start);
        const bool divide = t.at(p) == QLatin1Char('/');
        if (divide && right == QLatin1String("0"))
            return ErrorDivZero;
        const double l = number(left);
        const double r = number(right);
        if (divide && r == 0)
            throw Failure();
        double v = divide ? l / r : l * r;
        if (signs % 2)
            v = -v;
        t.replace(start, q - start, written(v));
    }

    for (;;) {
        qsizetype j = -1;
        for (qsizetype i = 1; i < t.size() && j < 0; ++i)
            if (isAddSub(t, i))
                j = i;
        if (j < 0)
            break;
        if (j == t.size() - 1)
            return ErrorAddTail1;
        int signs = 0;
        qsizetype end;
        for (;;) {
            end = t.size();
            for (qsizetype i = j + 1; i < t.size(); ++i)
                if (isAddSub(t, i)) {
                    end = i;
                    break;
                }
            if (end == t.size() - 1)
                return ErrorAddTail2;
            if (t.at(j + 1) != QLatin1Char('-'))
                break;
            t.remove(j + 1, 1);
            ++signs;
        }
        const double l = number(t.left(j));
        double r = number(t.mid(j + 1, end - j - 1));
        if (signs % 2)
            r = -r;
        const double v = t.at(j) == QLatin1Char('+') ? l + r : l - r;
        t.replace(0, end, written(v));
    }

    const QString rounded = text::fixedNumber(number(t), 6);
    return written(number(rounded));
}

} // namespace

QString EvaluateFormula(const QString& formula)
{
    try {
        return evaluate(formula, false);
    } catch (...) {
        return ErrorGeneral;
    }
}
