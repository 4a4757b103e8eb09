#include "SmsConfigStore.h"

#include "core/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

SmsConfig ReadSmsConfig(db::Connection& connection)
{
    SmsConfig c;
    db::Query q(connection);
    q.open(QStringLiteral("select * from sm_smsconfig order by smsconfigid asc"));
    if (q.eof())
        return c;
    c.smsconfigid = q.asInt(QStringLiteral("smsconfigid"));
    c.sendtype = q.asInt(QStringLiteral("sendtype"));
    c.defaulttemplet = q.asInt(QStringLiteral("defaulttemplet"));
    c.webname = q.asString(QStringLiteral("webname"));
    c.webpwd = q.asString(QStringLiteral("webpwd"));
    for (int i = 0; i < 6; ++i)
        c.templets[size_t(i)] = q.asString(QStringLiteral("templet%1").arg(i + 1));
    c.companyname = q.asString(QStringLiteral("companyname"));
    c.signature = q.asString(QStringLiteral("signature"));
    return c;
}

bool SaveSmsConfig(db::Connection& connection, const SmsConfig& c)
{
    try {
        db::Transaction tx(connection);
        db::Query q(connection);
        q.open(QStringLiteral("select count(*) from sm_smsconfig where smsconfigid=?"), {c.smsconfigid});
        if (q.value(0).toInt() == 0)
            q.execute(QStringLiteral("insert into sm_smsconfig(smsconfigid) values(?)"), {c.smsconfigid});
        q.execute(QStringLiteral("update sm_smsconfig set sendtype=?,defaulttemplet=?,webname=?,webpwd=?,templet1=?,"
                                 "templet2=?,templet3=?,templet4=?,templet5=?,templet6=?,companyname=?,signature=? "
                                 "where smsconfigid=?"),
                  {c.sendtype, c.defaulttemplet, c.webname, c.webpwd, c.templets[0], c.templets[1], c.templets[2],
                   c.templets[3], c.templets[4], c.templets[5], c.companyname, c.signature, c.smsconfigid});
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ApplySmsConfigToState(const SmsConfig& c)
{
    ProgramState& s = State();
    s.SmsSendType = c.sendtype;
    s.SmsDefaultTemplate = c.defaulttemplet;
    s.SmsAccount = c.webname;
    s.SmsPassword = c.webpwd;
    s.SmsTemplates = c.templets;
    s.SmsCompanyName = c.companyname;
    s.SmsSignature = c.signature;
}
