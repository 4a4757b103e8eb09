/*
 * Recursive-descent parser that computes a report expression while it reads it, with no separate
 * syntax tree. expression handles chains of +, and primary reads one operand: a bracketed group, a
 * quoted string, a number, a dataset field, a function call or a variable. fieldValue and variable
 * look values up in the EvalContext. Any syntax error throws ParseError, which evaluateExpression
 * turns into an empty value; expandText finds the bracketed segments in a text and sends each one
 * through evaluateExpression.
 */
#include "Expression.h"

#include "core/ReportFunctions.h"

namespace report {

namespace {

struct ParseError {};

// Limits how deeply brackets and function arguments can nest, so a deeply nested input throws
// ParseError instead of recursing without bound.
const int kMaxDepth = 64;

class Parser
{
public:
    Parser(const QString& s, const EvalContext& c) : m_s(s), m_c(c) {}

    // The whole input must be used: for "1 2" the parser reads 1, stops before 2 and throws, so
    // the result is empty.
    QVariant run()
    {
        QVariant v = expression();
        skipSpace();
        if (m_pos != m_s.size())
            throw ParseError();
        return v;
    }

private:
    QChar peek() const { return m_pos < m_s.size() ? m_s.at(m_pos) : QChar(); }
    void skipSpace()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
    }
    // Skips spaces first, so tokens may be separated by whitespace.
    bool accept(QChar ch)
    {
        skipSpace();
        if (peek() == ch) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void expect(QChar ch)
    {
        if (!accept(ch))
            throw ParseError();
    }

    // Only these types count as numbers for +; a string that holds digits, such as a field value
    // "12", is joined as text.
    static bool isNumber(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
        }
    }

    // Works left to right. Two number operands are added as doubles, so 1+2 gives the double 3. In
    // every other case both operands are turned into text and joined, so 'a'+'b' gives "ab".
    QVariant expression()
    {
        if (++m_depth > kMaxDepth)
            throw ParseError();
        QVariant left = primary();
        while (accept(QLatin1Char('+'))) {
            const QVariant right = primary();
            if (isNumber(left) && isNumber(right))
                left = left.toDouble() + right.toDouble();
            else
                left = valueText(left) + valueText(right);
        }
        --m_depth;
        return left;
    }

    QString quoted(QChar quote)
    {
        // The opening quote is consumed; a doubled quote stands for one.
        QString out;
        while (true) {
            // Reaching the end before the closing quote is a syntax error.
            if (m_pos >= m_s.size())
                throw ParseError();
            const QChar ch = m_s.at(m_pos++);
            if (ch == quote) {
                if (peek() == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += ch;
        }
    }

    // Reads letters, digits and underscores and may return an empty string, which each caller
    // treats as an error.
    QString identifier()
    {
        const int start = m_pos;
        while (m_pos < m_s.size() && (m_s.at(m_pos).isLetterOrNumber() || m_s.at(m_pos) == QLatin1Char('_')))
            ++m_pos;
        return m_s.mid(start, m_pos - start);
    }

    QVariant primary()
    {
        skipSpace();
        const QChar ch = peek();
        if (ch.isNull())
            throw ParseError();
        if (ch == QLatin1Char('(')) {
            ++m_pos;
            QVariant v = expression();
            expect(QLatin1Char(')'));
            return v;
        }
        // Angle brackets group exactly like parentheses, so <ds."f"> reads the same as ds."f".
        if (ch == QLatin1Char('<')) {
            ++m_pos;
            QVariant v = expression();
            expect(QLatin1Char('>'));
            return v;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            ++m_pos;
            return quoted(ch);
        }
        // A leading '-' is only read as the sign of a literal. The run of digits and dots must
        // convert as a whole, so "1.2.3", a lone "-" or "-(1)" throws.
        if (ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-')) {
            const int start = m_pos;
            if (ch == QLatin1Char('-'))
                ++m_pos;
            while (m_pos < m_s.size() && (m_s.at(m_pos).isDigit() || m_s.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            bool ok = false;
            const double d = m_s.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                throw ParseError();
            return d;
        }
        const QString name = identifier();
        if (name.isEmpty())
            throw ParseError();
        // A name followed by '.' is a dataset field. The field name is either an identifier or a
        // name in double quotes, the only way to write a name that has characters an identifier
        // cannot hold.
        skipSpace();
        if (peek() == QLatin1Char('.')) {
            ++m_pos;
            skipSpace();
            QString field;
            if (peek() == QLatin1Char('"')) {
                ++m_pos;
                field = quoted(QLatin1Char('"'));
            } else {
                field = identifier();
                if (field.isEmpty())
                    throw ParseError();
            }
            return fieldValue(name, field);
        }
        // A name followed by '(' is a call: empty brackets pass no arguments, otherwise the
        // arguments are comma-separated expressions.
        if (peek() == QLatin1Char('(')) {
            ++m_pos;
            QVariantList args;
            if (!accept(QLatin1Char(')'))) {
                do
                    args.append(expression());
                while (accept(QLatin1Char(',')));
                expect(QLatin1Char(')'));
            }
            return CallReportFunction(name, args);
        }
        return variable(name);
    }

    // Dataset names are compared without case and the first match is used; an unknown dataset
    // gives an invalid value. Inside the band of this dataset the current band row is read,
    // elsewhere row 0. A filler row has bandRow -1, so its fields come back invalid and show as
    // empty.
    QVariant fieldValue(const QString& datasetName, const QString& field) const
    {
        if (!m_c.datasets)
            return {};
        for (const auto& ds : *m_c.datasets) {
            if (ds.name().compare(datasetName, Qt::CaseInsensitive) != 0)
                continue;
            const bool inBand = !m_c.bandDataset.isEmpty()
                && m_c.bandDataset.compare(datasetName, Qt::CaseInsensitive) == 0;
            return ds.value(inBand ? m_c.bandRow : 0, field);
        }
        return {};
    }

    // The built-in names are checked, without case, before the function registry; a name that
    // matches nothing gives an invalid value, which shows as empty text.
    QVariant variable(const QString& name) const
    {
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return m_c.page;
        if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            return m_c.totalPages;
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return m_c.date;
        // Line counts from 1, so band row 0 shows 1; outside a band, or on a filler row, it is an
        // empty string.
        if (name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
            return m_c.bandRow >= 0 ? QVariant(m_c.bandRow + 1) : QVariant(QString());
        // A function without arguments may be written without brackets.
        if (HasReportFunction(name))
            return CallReportFunction(name, {});
        return {};
    }

    const QString& m_s;
    const EvalContext& m_c;
    int m_pos = 0;
    int m_depth = 0;
};

} // namespace

// The Parser keeps references to the expression and the context, so it must not outlive this call.
QVariant evaluateExpression(const QString& expression, const EvalContext& context)
{
    try {
        return Parser(expression, context).run();
    } catch (const ParseError&) {
        return {};
    }
}

QString expandText(const QString& text, const EvalContext& context)
{
    QString out;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('[')) {
            out += ch;
            ++i;
            continue;
        }
        // Find the matching "]", skipping brackets inside quotes.
        int depth = 0;
        QChar quote;
        int end = -1;
        // The scan starts on the opening bracket itself, so depth is 1 there. [a[1]] therefore
        // ends at the outer ']', and a bracket inside quotes, as in [ds."a]b"], is not counted.
        for (int j = i; j < n; ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(']') && --depth == 0) {
                end = j;
                break;
            }
        }
        // An unterminated quote also leaves end at -1, so the rest of the text is dropped in that
        // case too.
        if (end < 0)
            break;
        // Only the contents between the brackets are evaluated; an expression that fails adds
        // nothing to the output.
        out += valueText(evaluateExpression(text.mid(i + 1, end - i - 1), context));
        i = end + 1;
    }
    return out;
}

} // namespace report
