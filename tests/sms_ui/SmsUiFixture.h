#pragma once

#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "platform/db/Query.h"
#include "platform/sys/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// ShareDM1 on a fresh copy of the shipped database, the clock fixed, SMS templates set and
// every prompt answered from a script that fails on anything unexpected.
class SmsUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        m_clock = std::make_unique<testing_support::ScopedClock>(QStringLiteral("2024-05-06 10:00:00"));
        State().AppDir = m_folder.path();
        testing_support::copyShippedDatabase(m_folder);
        ConnectDatabase();
        RunSchemaUpgrade();
        ProgramState& s = State();
        s.CurOperatorName = QStringLiteral("张老师");
        s.CurOperatorType = QStringLiteral("管理员");
        s.SmsEnabled = true;
        s.SmsAccount = QStringLiteral("acc");
        s.SmsPassword = QStringLiteral("pwd");
        s.SmsDefaultTemplate = 0;
        s.SmsTemplates[0] = QStringLiteral("<联系人>您好，<学员姓名>合计<总金额>。【公司简称】");
        s.SmsTemplates[1] = QStringLiteral("单号<单据编号>");
        s.SmsTemplates[4] = QStringLiteral("<联系人>您好，<姓名>请在<下次交费>前缴费。");
        s.SmsCompanyName = QStringLiteral("岚帆学校");
        s.SmsSignature = QStringLiteral("【签名】");
        m_prompter = std::make_shared<sys::ScriptedPrompter>([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        sys::setPrompter(m_prompter);
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_prompter->allAnswered()) << m_prompter->pending().join(QLatin1Char(',')).toStdString();
        QApplication::processEvents();
        sys::setPrompter(nullptr);
        DisconnectDatabase();
        ResetProgramState();
        m_clock.reset();
    }

    void exec(const QString& sql, const db::Params& params = {})
    {
        db::Query q(ShareDM1->ShareConn);
        q.execute(sql, params);
    }
    QVariant scalar(const QString& sql, const db::Params& params = {})
    {
        db::Query q(ShareDM1->ShareConn);
        q.open(sql, params);
        return q.eof() ? QVariant() : q.value(0);
    }
    int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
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
    void addMessage(int smsid, const QString& opname, const QString& createdate, int billstate, int sendtimes,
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

    testing_support::TempFolder m_folder;
    std::unique_ptr<testing_support::ScopedClock> m_clock;
    std::shared_ptr<sys::ScriptedPrompter> m_prompter;
};
