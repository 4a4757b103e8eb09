#include "SettingsLoad.h"

#include "core/ConfigIni.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/text/NumberText.h"

#include <stdexcept>

namespace {

bool strictFlag(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("“%1”不是有效的整数值").arg(value).toStdString());
    return n != 0;
}

void applyOption(ProgramState& s, const QString& key, const QString& value)
{
    if (key == QLatin1String("rowcnt")) {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        s.GridRowCount = ok ? n + 1 : 5;
    } else if (key == QLatin1String("softname")) {
        s.AppTitle = value;
    } else if (key == QLatin1String("editminus")) {
        s.AllowNegative = strictFlag(value);
    } else if (key == QLatin1String("receiptsample")) {
        s.SimpleReceiptMode = strictFlag(value);
    } else if (key == QLatin1String("amtpoint")) {
        s.AmountDecimals = text::toIntOr(value, -1);
    } else if (key == QLatin1String("jfahead")) {
        s.ReminderDaysAhead = text::toIntOr(value, 0);
    } else if (key == QLatin1String("editbillcode")) {
        s.BillCodeEditable = strictFlag(value);
    } else if (key == QLatin1String("smstate")) {
        s.SmsEnabled = strictFlag(value);
    } else if (key == QLatin1String("printfixed")) {
        s.ContinuousPrint = strictFlag(value);
    }
}

} // namespace

void LoadOptionsIntoState()
{
    SelectRows(QStringLiteral("xt_accountset a"), QStringLiteral("cfgkey,cfgvalues"),
               QStringLiteral("accountsetid desc"), QString());
    db::Query& q = ShareDM1->ShareQuery1;
    // Copy first: applying an option may raise, and the query must not stay half read.
    QList<QPair<QString, QString>> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append({q.asString(QStringLiteral("cfgkey")), q.asString(QStringLiteral("cfgvalues"))});
    q.close();
    ProgramState& s = State();
    for (const auto& [key, value] : rows)
        applyOption(s, key, value);
    s.AmountFormula = QStringLiteral("数量*单价");
}

QString MainWindowCaption()
{
    const QString title = State().AppTitle;
    return title.trimmed().isEmpty() ? AppTitleBuiltIn : title;
}

int CountStudentsDue()
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select count(companyid) as iCnt from aa_company where useflag=false and nextdate is not null "
                          "and (datediff('d',Now(),nextdate) between 0 and %1 or datediff('d',Now(),nextdate)<0)")
               .arg(State().ReminderDaysAhead));
    return q.eof() ? 0 : q.asInt(QStringLiteral("iCnt"));
}

void LoadSmsSettingsIntoState()
{
    ProgramState& s = State();
    s.SmsGatewayType = ReadConfigIni().SM_WebType;
    SelectRows(QStringLiteral("sm_smsconfig"), QStringLiteral("*"), QStringLiteral("smsconfigid asc"), QString());
    db::Query& q = ShareDM1->ShareQuery1;
    const bool has = !q.eof();
    auto textOf = [&](const char* field) { return has ? q.asString(QString::fromLatin1(field)) : QString(); };
    s.SmsSendType = has ? q.asInt(QStringLiteral("sendtype")) : 0;
    s.SmsDefaultTemplate = has ? q.asInt(QStringLiteral("defaulttemplet")) : 0;
    s.SmsAccount = textOf("webname");
    s.SmsPassword = textOf("webpwd");
    for (int i = 0; i < 6; ++i)
        s.SmsTemplates[i] = has ? q.asString(QStringLiteral("templet%1").arg(i + 1)) : QString();
    s.SmsCompanyName = textOf("companyname");
    s.SmsSignature = textOf("signature");
    q.close();
}

QString ReadOrgName()
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(QStringLiteral("select * from xt_userinfo order by userinfoid desc"));
    return q.eof() ? QString() : q.asString(QStringLiteral("username"));
}
