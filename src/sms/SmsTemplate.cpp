/*
 * Fills SMS templates from database rows. The placeholder tables map template markers to columns,
 * valueText turns one column into text, and replaceAll applies a table to one row. FillSmsTemplate
 * picks the row by kind, a receipt in ss_sale or a student in aa_company, and fillReceipt adds the
 * detail lines. NormalizeMobile checks numbers, and GetSmsTemplate reads the six stored templates.
 */
#include "SmsTemplate.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberText.h"

#include <utility>

namespace {

using Placeholder = std::pair<const char16_t*, const char*>;

const Placeholder receiptPlaceholders[] = {
    {u"<学员姓名>", "companyname"}, {u"<性别>", "sex"},         {u"<学员班级>", "stuclassname"},
    {u"<联系人>", "linkman"},       {u"<联系电话>", "phone"},   {u"<主管>", "zgname"},
    {u"<会计>", "kjname"},          {u"<收款人>", "skrname"},   {u"<收款方式>", "skfsname"},
};
// These markers are applied only after the detail lines are in the text, so markers of this table
// inside a line also take the receipt's values. <备注> in a line has already taken that line's own
// remark by then.
const Placeholder receiptPlaceholdersAfterDetails[] = {
    {u"<总金额>", "totalamt"}, {u"<大写金额>", "cnamt"},  {u"<备注>", "remark"},
    {u"<开单日期>", "billdate"}, {u"<单据编号>", "billcode"},
};
const Placeholder linePlaceholders[] = {
    {u"<编号>", "tablecode"}, {u"<名称>", "name"}, {u"<规格>", "goodsmodal"}, {u"<单位>", "unit_name"},
    {u"<数量>", "qty"},       {u"<单价>", "price"}, {u"<金额>", "amt"},       {u"<备注>", "remark"},
};
const Placeholder studentPlaceholders[] = {
    {u"<学号>", "tablecode"},  {u"<姓名>", "name"},         {u"<性别>", "sex"},
    {u"<班级>", "stuclass_name"}, {u"<联系人>", "linkman"}, {u"<联系电话>", "phone"},
    {u"<地址>", "adr"},        {u"<入学日期>", "indate"},   {u"<交费周期>", "cycledays"},
    {u"<下次交费>", "nextdate"}, {u"<结业日期>", "outdate"}, {u"<备注>", "remark"},
};

bool isDateColumn(const QString& column)
{
    static const QStringList dates = {QStringLiteral("billdate"), QStringLiteral("indate"),
                                      QStringLiteral("nextdate"), QStringLiteral("outdate")};
    return dates.contains(column, Qt::CaseInsensitive);
}

// A value in its default text form: numbers in the general form, dates as "yyyy-mm-dd"
// with " hh:mm:ss" only when they hold a time of day, NULL and missing columns empty.
QString valueText(const db::Query& q, const QString& column)
{
    // A missing row, such as a saleid that no longer exists, leaves every placeholder replaced by
    // empty text.
    if (q.eof() || !q.hasField(column))
        return {};
    const QVariant v = q.value(column);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return text::generalNumber(v.toDouble());
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QString::number(v.toLongLong());
    const QString s = db::Query::toText(v);
    // Only the four listed columns are parsed as dates. A billdate at midnight gives the date
    // alone; one with a time gives both date and time.
    if (isDateColumn(column)) {
        const QDateTime dt = text::parseDateTime(s);
        if (dt.isValid())
            return dt.time() == QTime(0, 0) ? text::dateText(dt.date()) : text::dateTimeText(dt);
    }
    return s;
}

template <size_t N>
void replaceAll(QString& target, const Placeholder (&table)[N], const db::Query& q)
{
    for (const auto& [placeholder, column] : table) {
        const QString key = QString::fromUtf16(placeholder);
        // Every occurrence of the marker is replaced, and the column is read only when the marker
        // is present.
        if (target.contains(key))
            target.replace(key, valueText(q, QString::fromLatin1(column)));
    }
}

QString fillReceipt(db::Connection& connection, qint64 id, QString text, db::Query& header)
{
    replaceAll(text, receiptPlaceholders, header);
    const QString detailsKey = QStringLiteral("<收费明细>");
    if (text.contains(detailsKey)) {
        db::Query lines(connection);
        lines.open(QStringLiteral("select * from ss_saledetail where saleid=? order by saledetailid"), {id});
        QString details;
        for (; !lines.eof(); lines.next()) {
            // Each detail row fills a fresh copy of stored template 3, and rows are joined with
            // "、". A receipt without detail rows replaces the marker with nothing.
            QString line = GetSmsTemplate(3);
            replaceAll(line, linePlaceholders, lines);
            if (details.isEmpty())
                details = line;
            else
                details += QStringLiteral("、") + line;
        }
        text.replace(detailsKey, details);
    }
    replaceAll(text, receiptPlaceholdersAfterDetails, header);
    text.replace(QStringLiteral("公司简称"), State().SmsCompanyName);
    return text;
}

} // namespace

QString NormalizeMobile(const QString& text)
{
    // A number needs at least 11 characters, one of the listed prefixes and digits in positions 2
    // to 10. Longer text is cut to its first 11, so "13912345678 x" gives "13912345678", while a
    // leading space fails.
    if (text.size() < 11)
        return {};
    static const QStringList prefixes = {QStringLiteral("13"), QStringLiteral("15"), QStringLiteral("17"),
                                         QStringLiteral("18")};
    if (!prefixes.contains(text.left(2)))
        return {};
    const QString number = text.left(11);
    for (int i = 2; i < 11; ++i) {
        const QChar ch = number.at(i);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return {};
    }
    return number;
}

QString GetSmsTemplate(int index)
{
    // Indexes outside 0 to 5 give the empty template instead of reading past the array.
    if (index < 0 || index > 5)
        return {};
    return State().SmsTemplates[size_t(index)];
}

QString FillSmsTemplate(db::Connection& connection, int kind, qint64 id, const QString& templateText)
{
    db::Query row(connection);
    // Kinds up to 4 read the ss_sale receipt: kinds 0 and below return its recipient line, and
    // kinds 1 to 4 fill the template. Larger kinds fill from the aa_company row.
    if (kind <= 4) {
        row.open(QStringLiteral("select * from ss_sale where saleid=?"), {id});
        if (kind <= 0) {
            QString recipient = NormalizeMobile(valueText(row, QStringLiteral("phone")));
            const QString linkman = valueText(row, QStringLiteral("linkman"));
            if (!recipient.isEmpty() && !linkman.isEmpty())
                recipient += QLatin1Char(',') + linkman;
            return recipient;
        }
        return fillReceipt(connection, id, templateText, row);
    }
    row.open(QStringLiteral("select * from aa_company where companyid=?"), {id});
    QString text = templateText;
    replaceAll(text, studentPlaceholders, row);
    text.replace(QStringLiteral("公司简称"), State().SmsCompanyName);
    return text;
}

QString FillSmsTemplate(int kind, qint64 id, const QString& templateText)
{
    // Without the shared data module this overload raises db::DbError rather than returning text.
    if (!ShareDM1)
        throw db::DbError(QStringLiteral("数据库未连接"));
    return FillSmsTemplate(ShareDM1->ShareConn, kind, id, templateText);
}
