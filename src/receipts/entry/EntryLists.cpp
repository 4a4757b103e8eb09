#include "EntryLists.h"

#include "platform/db/Query.h"

namespace receipts {

namespace {

QStringList names(db::Connection& connection, const QString& sql, const QVariantList& params = {})
{
    db::Query q(connection);
    q.open(sql, params);
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.asString(QStringLiteral("name"));
    return out;
}

QStringList staffOfRole(db::Connection& connection, const QString& role)
{
    return names(connection, QStringLiteral("select name from aa_staff where type like '%'||?||'%' order by name asc"),
                 {role});
}

} // namespace

EntryLists LoadEntryLists(db::Connection& connection, const QString& operatorName)
{
    EntryLists l;
    l.classes = names(connection, QStringLiteral("select name from aa_stuclass order by name asc"));
    l.supervisors = staffOfRole(connection, QStringLiteral("主管"));
    l.accountants = staffOfRole(connection, QStringLiteral("会计"));
    l.payees = staffOfRole(connection, QStringLiteral("收款人"));
    l.operatorIsPayee = l.payees.contains(operatorName);
    l.paymentMethods = names(connection, QStringLiteral("select name from aa_chargetype order by name asc"));
    l.remarks = names(connection, QStringLiteral("select name from aa_remark order by name asc"));
    l.units = names(connection, QStringLiteral("select name from aa_unit order by name asc"));
    db::Query q(connection);
    // A true default once sorted first as -1; here it is 1, so the intent is spelt out.
    q.open(QStringLiteral("select RecID,stylename from pr_printcfg order by (case when defaultstyle<>0 then 0 else 1 end),"
                          "RecID asc"));
    for (; !q.eof(); q.next())
        l.printStyles.push_back({q.asInt(QStringLiteral("RecID")), q.asString(QStringLiteral("stylename"))});
    return l;
}

} // namespace receipts
