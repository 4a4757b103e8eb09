/*
 * Drives SmsService against a FakeGateway over the fixture database. Each test sets ProgramState
 * fields, the sm_smsconfig row and config keys, then calls the service. It checks three things:
 * the texts the service sends through panelText, the values it writes back into State(), and how
 * many requests reached the fake. SetUp records every panel text into m_panels, so checks read the
 * last text sent to each panel.
 */
#include "FakeGateway.h"
#include "SmsDatabaseFixture.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "sms/SmsGateway.h"
#include "sms/SmsService.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace sms_test;
using namespace std::chrono_literals;

namespace {

class SmsServiceTest : public SmsDatabaseFixture
{
protected:
    void SetUp() override
    {
        SmsDatabaseFixture::SetUp();
        // m_service is the context object, so the connection ends when the service is destroyed; a
        // later text for the same panel number replaces the earlier one in the map.
        QObject::connect(&m_service, &SmsService::panelText, &m_service,
                         [this](int panel, const QString& text) { m_panels[panel] = text; });
    }

    void setConfigRow(const QString& account, const QString& password)
    {
        // Updates every row of sm_smsconfig; the fixed sendtype, defaulttemplet and signature are
        // what the checks after the loop read back from State().
        exec(QStringLiteral("update sm_smsconfig set webname=?,webpwd=?,sendtype=2,defaulttemplet=1,signature='签名'"),
             {account, password});
    }

    FakeGateway m_gateway;
    SmsService m_service;
    QMap<int, QString> m_panels;
};

} // namespace

TEST_F(SmsServiceTest, LoadSettingsReadsTheRowAndShowsThePanels)
{
    // Disabled SMS or an empty account both leave panels 2 and 3 unknown and send nothing. With
    // both enabled and an account set, one request is sent, and the reply "id=77" yields 77
    // remaining messages and sender state 1.
    const struct { bool enabled; const char* account; const char* p1; const char* p2; const char* p3; int state; size_t requests; } cases[] = {
        {false, "acct", "短信功能未开启", "网关状态：未知", "剩余条数：未知", 0, 0},
        {true, "", "短信功能已开启", "网关状态：未知", "剩余条数：未知", 0, 0},
        {true, "acct", "短信功能已开启", "网关状态：正常", "剩余条数：77", 1, 1},
    };
    // SM_WebType 1 selects gateway type 1, whose address comes from GatewayUrl2Key; SmsGatewayType
    // is checked against 1 after the loop.
    writeConfig(QStringLiteral("SM_WebType"), QStringLiteral("1"));
    writeConfig(GatewayUrl2Key, m_gateway.baseUrl());
    m_gateway.setResponder([](const FakeRequest&) { return FakeResponse::text("id=77"); });
    for (const auto& c : cases) {
        // The fake's request count runs across all cases, so each case compares the difference
        // from this value.
        const size_t before = m_gateway.requestCount();
        State().SmsEnabled = c.enabled;
        setConfigRow(QString::fromUtf8(c.account), QStringLiteral("pw"));
        // Cleared so a panel the current load leaves unset reads as empty instead of the previous
        // case's text.
        m_panels.clear();
        m_service.loadSettings();
        EXPECT_EQ(m_panels.value(1), QString::fromUtf8(c.p1));
        EXPECT_EQ(m_panels.value(2), QString::fromUtf8(c.p2));
        EXPECT_EQ(m_panels.value(3), QString::fromUtf8(c.p3));
        EXPECT_EQ(State().SmsSenderState, c.state);
        EXPECT_EQ(m_gateway.requestCount() - before, c.requests);
    }
    const ProgramState& s = State();
    EXPECT_EQ(s.SmsGatewayType, 1);
    EXPECT_EQ(s.SmsSendType, 2);
    EXPECT_EQ(s.SmsDefaultTemplate, 1);
    EXPECT_EQ(s.SmsSignature, QStringLiteral("签名"));
    EXPECT_EQ(s.SmsCompanyName, QStringLiteral("岚帆软件"));
    EXPECT_TRUE(s.SmsTemplates[4].contains(QStringLiteral("<下次交费>")));
}

TEST_F(SmsServiceTest, LoadSettingsOutsideSendingHoursClearsTheWindowFlag)
{
    // Pins the clock at 21:00 so the load happens outside the sending hours, which must drop
    // SmsInSendWindow to 0.
    testing_support::ScopedClock evening(QStringLiteral("2024-03-05 21:00:00"));
    State().SmsEnabled = true;
    setConfigRow(QStringLiteral("acct"), QStringLiteral("pw"));
    writeConfig(GatewayUrl1Key, m_gateway.baseUrl());
    // Gateway 1 answers in XML; a Code of 3 shows on panel 3 as three remaining messages.
    m_gateway.setResponder([](const FakeRequest&) {
        return FakeResponse::text("<APIResult><Code>3</Code><Result/></APIResult>");
    });
    m_service.loadSettings();
    EXPECT_EQ(State().SmsInSendWindow.load(), 0);
    EXPECT_EQ(m_panels.value(2), QStringLiteral("网关状态：本时间段停止发送短信"));
    EXPECT_EQ(m_panels.value(3), QStringLiteral("剩余条数：3"));
}

TEST_F(SmsServiceTest, BalanceCommandTexts)
{
    State().SmsEnabled = false;
    EXPECT_EQ(m_service.queryBalance(), QStringLiteral("请在菜单系统->系统设置中开启短信功能！"));
    State().SmsEnabled = true;
    // With the password empty, the command asks for account settings and no request is made.
    State().SmsPassword.clear();
    EXPECT_EQ(m_service.queryBalance(), QStringLiteral("请在菜单工具->短信参数设置中设置账号和密码！"));
    EXPECT_EQ(m_gateway.requestCount(), 0u);
    State().SmsPassword = QStringLiteral("pw");
    // No address configured: no request, and the command still reports it asked.
    EXPECT_EQ(m_service.queryBalance(), QStringLiteral("查询成功！请在底部状态栏中查看【剩余条数】！"));
    EXPECT_EQ(m_panels.value(2), QStringLiteral("网关状态：未知"));
    EXPECT_EQ(m_gateway.requestCount(), 0u);
}

TEST_F(SmsServiceTest, SenderTextsReachTheServiceAndStopIsSafeTwice)
{
    State().SmsEnabled = true;
    State().SmsSenderState = 1;
    writeConfig(QStringLiteral("SM_WebType"), QStringLiteral("1"));
    writeConfig(GatewayUrl2Key, m_gateway.baseUrl());
    State().SmsGatewayType = 1;
    // One queued message for the running sender to pick up; the fake answers "num=1&a", which the
    // service must read as a normal gateway.
    queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("hi"));
    m_gateway.setResponder([](const FakeRequest&) { return FakeResponse::text("num=1&a"); });
    SmsSenderOptions options;
    options.databasePath = DatabasePath();
    // A 50 ms fetch interval makes the sender poll quickly, so waitUntil sees the status text and
    // the single request without a long wait.
    options.fetchInterval = 50ms;
    m_service.start(options);
    EXPECT_TRUE(m_service.isRunning());
    EXPECT_TRUE(waitUntil([&] { return m_panels.value(2) == QStringLiteral("网关状态：正常") && m_gateway.requestCount() == 1; }));
    // Calling stop a second time must also return true, and the service must report it is no
    // longer running.
    EXPECT_TRUE(m_service.stop());
    EXPECT_TRUE(m_service.stop());
    EXPECT_FALSE(m_service.isRunning());
}
