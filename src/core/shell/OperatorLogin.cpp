#include "OperatorLogin.h"

#include "OperatorChange.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "SettingsLoad.h"

QStringList LoginOperatorNames()
{
    SelectRows(QStringLiteral("aa_staff"), QStringLiteral("name"), QStringLiteral("name asc"),
               QStringLiteral(" and loginflag=true"));
    db::Query& q = ShareDM1->ShareQuery1;
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.asString(QStringLiteral("name"));
    q.close();
    return names;
}

RememberedLogin ReadRememberedLogin()
{
    SelectRows(QStringLiteral("xt_userloginpwd"), QStringLiteral("*"), QStringLiteral("name asc"), QString());
    db::Query& q = ShareDM1->ShareQuery1;
    RememberedLogin r;
    if (!q.eof()) {
        r.name = q.asString(QStringLiteral("name"));
        r.password = q.asString(QStringLiteral("pwd"));
    }
    q.close();
    return r;
}

std::optional<OperatorRecord> CheckOperatorLogin(const QString& name, const QString& password)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from aa_staff where name=? and (loginpwd=? or loginpwd is null)"),
           {name, password});
    if (q.eof())
        return std::nullopt;
    OperatorRecord op;
    op.name = q.asString(QStringLiteral("name"));
    op.type = q.asString(QStringLiteral("type"));
    op.idleMinutes = q.hasField(QStringLiteral("idlemin")) ? q.asInt(QStringLiteral("idlemin")) : 0;
    op.printPreview = q.hasField(QStringLiteral("printpreview")) && q.asBool(QStringLiteral("printpreview"));
    op.defaultPrint = q.hasField(QStringLiteral("defaultprint")) && q.asBool(QStringLiteral("defaultprint"));
    q.close();
    return op;
}

void ApplyLogin(const OperatorRecord& op)
{
    ProgramState& s = State();
    const bool another = s.CurOperatorName != op.name || s.CurOperatorType != op.type;
    s.CurOperatorName = op.name;
    s.CurOperatorType = op.type;
    s.IdleLockMinutes = op.idleMinutes;
    s.PreviewBeforePrint = op.printPreview;
    s.PreviewAfterSave = op.defaultPrint;
    s.IsLoggedIn = true;
    if (another)
        emit OperatorChange::notifier().operatorSet();
}

void RememberLogin(bool remember, const QString& name, const QString& password)
{
    if (remember)
        UpdateRows(QStringLiteral("xt_userloginpwd"), QStringLiteral("name=?,pwd=?"), QStringLiteral("1=1"),
                   {name, password});
    else
        UpdateRows(QStringLiteral("xt_userloginpwd"), QStringLiteral("name='',pwd=''"), QStringLiteral("1=1"));
}

bool CheckOldPassword(const QString& name, const QString& oldPassword)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select count(staffid) as iCnt from aa_staff where name=? and (loginpwd=? or loginpwd is null)"),
           {name, oldPassword});
    const int count = q.eof() ? 0 : q.asInt(QStringLiteral("iCnt"));
    q.close();
    return count > 0;
}

bool SetOperatorPassword(const QString& name, const QString& newPassword)
{
    return UpdateRows(QStringLiteral("aa_staff"), QStringLiteral("loginpwd=?"), QStringLiteral("name=?"),
                      {newPassword, name});
}

bool CompanyPromptDue()
{
    if (!State().isAdministrator())
        return false;
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select username from xt_userinfo order by userinfoid desc"));
    const bool due = !q.eof() && q.asString(QStringLiteral("username")).contains(QStringLiteral("岚帆"));
    q.close();
    return due;
}
