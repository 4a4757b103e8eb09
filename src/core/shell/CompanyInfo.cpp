/*
 * Reads and saves the organisation record, which is the xt_userinfo row with the highest
 * userinfoid. Reading goes through the shared query ShareDM1->ShareQuery1 and closes it both
 * before and after use. Saving works on the shared connection inside a transaction, and either
 * updates that row or inserts the first one.
 */
#include "CompanyInfo.h"

#include "core/ShareDM.h"
#include "platform/db/Transaction.h"

CompanyRecord ReadCompanyInfo()
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    // Descending order puts the current row first; an empty table leaves every field of the record
    // empty.
    q.open(QStringLiteral("select * from xt_userinfo order by userinfoid desc"));
    CompanyRecord r;
    if (!q.eof()) {
        r.username = q.asString(QStringLiteral("username"));
        r.linkman = q.asString(QStringLiteral("linkman"));
        r.phone = q.asString(QStringLiteral("phone"));
        r.fax = q.asString(QStringLiteral("fax"));
        r.zip = q.asString(QStringLiteral("zip"));
        r.adr = q.asString(QStringLiteral("adr"));
        r.remark = q.asString(QStringLiteral("remark"));
    }
    q.close();
    return r;
}

QString CompanyNameError(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("公司名称不能为空，请重新输入！");
    // A name containing this fixed phrase is refused with its own message.
    if (name.contains(QStringLiteral("岚帆")))
        return QStringLiteral("请正确填写您的公司或个人信息！");
    return {};
}

void SaveCompanyInfo(const CompanyRecord& r)
{
    db::Connection& conn = ShareDM1->ShareConn;
    db::Transaction tx(conn);
    db::Query q(conn);
    // The lookup runs inside the transaction, so choosing between insert and update happens
    // together with the write.
    q.open(QStringLiteral("select userinfoid from xt_userinfo order by userinfoid desc limit 1"));
    const db::Params values{r.username, r.linkman, r.phone, r.fax, r.zip, r.adr, r.remark};
    if (q.eof()) {
        q.execute(QStringLiteral("insert into xt_userinfo (username,linkman,phone,fax,zip,adr,remark) values (?,?,?,?,?,?,?)"),
                  values);
    } else {
        db::Params params = values;
        // The row's id is appended as the eighth parameter, for the where clause.
        params << q.asInt(QStringLiteral("userinfoid"));
        q.execute(QStringLiteral("update xt_userinfo set username=?,linkman=?,phone=?,fax=?,zip=?,adr=?,remark=? "
                                 "where userinfoid=?"),
                  params);
    }
    tx.commit();
}
