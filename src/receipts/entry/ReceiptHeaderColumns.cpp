#include "ReceiptHeaderColumns.h"

#include "AmountText.h"
#include "platform/text/DateText.h"

namespace receipts {

namespace {

const char* const DigitNames[] = {"f1", "j1", "y1", "s1", "b1", "q1", "w1", "sw1", "bw1", "qw1"};

// The header texts in column order after billcode and opname.
std::vector<std::pair<QString, QString>> headerTexts(const ReceiptHeader& h)
{
    return {{QStringLiteral("companyname"), h.companyName}, {QStringLiteral("sex"), h.sex},
            {QStringLiteral("stuclassname"), h.className},  {QStringLiteral("linkman"), h.linkman},
            {QStringLiteral("phone"), h.phone},             {QStringLiteral("adr"), h.address},
            {QStringLiteral("zgname"), h.supervisor},       {QStringLiteral("kjname"), h.accountant},
            {QStringLiteral("skrname"), h.payee},           {QStringLiteral("skfsname"), h.paymentMethod},
            {QStringLiteral("remark"), h.remark}};
}

// A bound text is never NULL: an empty text is stored as ''.
QVariant textValue(const QString& s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

void appendTotals(ColumnValues& out, double total)
{
    out.push_back({QStringLiteral("totalamt"), QVariant(total)});
    out.push_back({QStringLiteral("cnamt"), textValue(AmtToCN(total))});
    for (ColumnValue& d : digitColumns(total))
        out.push_back(std::move(d));
}

} // namespace

ColumnValues digitColumns(double amount)
{
    ColumnValues out;
    for (int i = 0; i < 10; ++i)
        out.push_back({QString::fromLatin1(DigitNames[i]), textValue(GetAmountDigit(i, amount))});
    return out;
}

ColumnValues headerInsertColumns(const ReceiptDraft& draft, qint64 saleId, const QString& billCode,
                                 const QString& operatorName, double total)
{
    ColumnValues out;
    out.push_back({QStringLiteral("saleid"), QVariant(saleId)});
    out.push_back({QStringLiteral("billtype"), QVariant(int(draft.kind))});
    out.push_back({QStringLiteral("billdate"), textValue(text::dateText(draft.header.billDate))});
    out.push_back({QStringLiteral("billcode"), textValue(billCode)});
    out.push_back({QStringLiteral("opname"), textValue(operatorName)});
    for (const auto& [column, value] : headerTexts(draft.header))
        if (!value.isEmpty())
            out.push_back({column, textValue(value)});
    appendTotals(out, total);
    return out;
}

ColumnValues headerUpdateColumns(const ReceiptDraft& draft, const QHash<QString, QString>& stored, double total)
{
    ColumnValues out;
    const QString date = text::dateText(draft.header.billDate);
    if (date != text::dateText(text::parseDate(stored.value(QStringLiteral("billdate")))))
        out.push_back({QStringLiteral("billdate"), textValue(date)});
    if (draft.header.billCode != stored.value(QStringLiteral("billcode")))
        out.push_back({QStringLiteral("billcode"), textValue(draft.header.billCode)});
    for (const auto& [column, value] : headerTexts(draft.header))
        if (value != stored.value(column))
            out.push_back({column, textValue(value)});
    appendTotals(out, total);
    return out;
}

bool hasColumn(const ColumnValues& values, const QString& column)
{
    for (const ColumnValue& v : values)
        if (v.column == column)
            return true;
    return false;
}

} // namespace receipts
