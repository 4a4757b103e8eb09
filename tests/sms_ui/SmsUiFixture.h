#pragma once

#include "entry_ui/EntryUiFixture.h"

// The entry fixture's database and scripted prompter, with an operator and SMS settings
// (on, an account, templates, company name and signature).
class SmsUiTest : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        ProgramState& s = State();
        s.CurOperatorName = QStringLiteral("张老师");
        s.SmsEnabled = true;
        s.SmsAccount = QStringLiteral("acc");
        s.SmsPassword = QStringLiteral("pwd");
        s.SmsDefaultTemplate = 0;
        s.SmsTemplates[0] = QStringLiteral("<联系人>您好，<学员姓名>合计<总金额>。【公司简称】");
        s.SmsTemplates[1] = QStringLiteral("单号<单据编号>");
        s.SmsTemplates[4] = QStringLiteral("<联系人>您好，<姓名>请在<下次交费>前缴费。");
        s.SmsCompanyName = QStringLiteral("岚帆学校");
        s.SmsSignature = QStringLiteral("【签名】");
    }

    void addReceipt(int saleid, const QString& billcode, const QString& name, const QString& phone,
                    const QString& linkman = QStringLiteral("王母"))
    {
        exec(QStringLiteral("insert into ss_sale(saleid,billcode,billtype,companyname,sex,stuclassname,linkman,phone,"
                            "totalamt,smsqty) values(?,?,1,?,'女','一班',?,?,100,2)"),
             {saleid, billcode, name, linkman, phone});
    }
    void addStudent(int id, const QString& code, const QString& name, const QString& phone,
                    const QString& nextdate = QStringLiteral("2024-05-01"))
    {
        exec(QStringLiteral("insert into aa_company(companyid,tablecode,name,namecode,sex,stuclass_name,linkman,phone,"
                            "useflag,nextdate,jf_smsqty) values(?,?,?,'X','男','二班','李父',?,0,?,1)"),
             {id, code, name, phone, nextdate});
    }
    void addMessage(qint64 smsid, const QString& opname, const QString& createdate, int billstate, int sendtimes,
                    const QString& content, const QString& billcode = {}, const QString& mobile = QStringLiteral("13800138000"))
    {
        exec(QStringLiteral("insert into sm_sms(smsid,opname,createdate,billstate,sendtimes,billtype,content,mobile,linkman,"
                            "billcode,referbilltype,referbillid) values(?,?,?,?,?,0,?,?,'王母',?,5,?)"),
             {smsid, opname, createdate, billstate, sendtimes, content, mobile, billcode, smsid});
    }
    // Makes every queue insert fail, as a locked or damaged table would.
    void failQueueInserts()
    {
        exec(QStringLiteral("create trigger no_sms before insert on sm_sms begin select raise(abort,'refused'); end"));
    }
};
