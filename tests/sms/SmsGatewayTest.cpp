/*
 * Calls CallSmsGateway once per test against a local FakeGateway and checks four things: the
 * request sent, the panel texts written, the result recorded for the message and the sender state
 * left in ProgramState. The call helper gathers the writePanel and recordResult hooks into a Call
 * value, and recordResult can be made to report failure. Both gateway URLs point at the same fake
 * server, and gatewayType picks which of the two protocols is spoken. Each call uses up one
 * scripted reply.
 */
#include "FakeGateway.h"

#include "core/ProgramState.h"
#include "sms/SmsGateway.h"
#include "sms/SmsPanels.h"

#include <QMap>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace sms_test;
using namespace std::chrono_literals;

namespace {

struct Call
{
    // Holds only the last text written to each panel number, while records keeps every
    // recordResult call in order.
    QMap<int, QString> panels;
    QList<QPair<int, bool>> records;
    SmsGatewayOutcome outcome;
};

class SmsGatewayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        m_settings.gatewayUrl1 = m_gateway.baseUrl();
        m_settings.gatewayUrl2 = m_gateway.baseUrl();
        m_settings.account = QStringLiteral("acct");
        m_settings.password = QStringLiteral("pw");
        // The 300 ms read time-out keeps the never-answering cases short. The 2 s connect time-out
        // leaves room on a loaded machine.
        m_settings.connectTimeoutMs = 2000;
        m_settings.readTimeoutMs = 300;
    }
    void TearDown() override { ResetProgramState(); }

    Call call(SmsGatewayOperation operation, const QString& mobile = {}, const QString& content = {}, int smsid = -1,
              bool recordWorks = true)
    {
        Call c;
        SmsGatewayHooks hooks;
        hooks.writePanel = [&c](int panel, const QString& text) { c.panels[panel] = text; };
        // The returned flag tells the gateway code whether the result was stored. Passing false
        // drives the broken-state case.
        hooks.recordResult = [&c, recordWorks](int id, bool accepted) {
            c.records.append({id, accepted});
            return recordWorks;
        };
        c.outcome = CallSmsGateway(m_settings, operation, mobile, content, smsid, hooks);
        return c;
    }

    FakeGateway m_gateway;
    SmsGatewaySettings m_settings;
};

// Mixes non-ASCII text with characters that have meaning in a form body (percent, ampersand,
// equals, plus, space), so any encoding slip shows up as a changed field.
const QString hard = QStringLiteral("你好 100% &=+");

} // namespace

TEST_F(SmsGatewayTest, Gateway1SendPostsTheFieldsInOrderWithUtf8Text)
{
    m_settings.gatewayType = 0;
    // A password made of form delimiters shows that field values are percent-encoded and not
    // pasted into the body as they are.
    m_settings.password = QStringLiteral("p&w=1+ 2");
    m_gateway.script(FakeResponse::text("<?xml version=\"1.0\"?><APIResult><Code>0</Code><Result>ok</Result></APIResult>"));
    const Call c = call(SmsGatewayOperation::Send, QStringLiteral("13812345678"), hard, 42);

    const auto requests = m_gateway.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/WebAPI/SmsAPI.asmx/SendSmsExt");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    const auto fields = requests[0].formFields();
    QByteArrayList names;
    for (const auto& f : fields)
        names << f.first;
    // Comparing the whole list of names makes an extra, missing or moved field fail.
    EXPECT_EQ(names, QByteArrayList({"user", "pwd", "mobiles", "contents", "chid", "sendtime"}));
    EXPECT_EQ(fields[1].second, "p&w=1+ 2");
    EXPECT_EQ(QString::fromUtf8(fields[3].second), hard);
    EXPECT_EQ(fields[4].second, "0");
    EXPECT_EQ(c.panels.value(sms::GatewayPanel), QStringLiteral("网关状态：正常"));
    // A send writes the gateway status and leaves the balance panel alone.
    EXPECT_FALSE(c.panels.contains(sms::BalancePanel));
    EXPECT_EQ(c.records, (QList<QPair<int, bool>>{{42, true}}));
    EXPECT_EQ(State().SmsSenderState, 1);
}

TEST_F(SmsGatewayTest, Gateway2SendPostsToThePathWithItsQuestionMarkAndGbkText)
{
    m_settings.gatewayType = 1;
    m_gateway.script(FakeResponse::text("num=1&success=13812345678&faile=&err=&errid=0"));
    const Call c = call(SmsGatewayOperation::Send, QStringLiteral("13812345678"), hard, 7);

    const auto requests = m_gateway.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The trailing question mark is kept in the target as received, so the path must be posted
    // with it.
    EXPECT_EQ(requests[0].target, "/send/gsend.aspx?");
    // The body prefix fixes the field order and shows the text percent-encoded from GBK bytes,
    // unlike gateway 1, which sends UTF-8.
    EXPECT_TRUE(requests[0].body.startsWith("name=acct&pwd=pw&dst=13812345678&msg=%C4%E3%BA%C3"));
    const auto fields = requests[0].formFields();
    ASSERT_EQ(fields.size(), 4);
    QStringDecoder gbk("GBK");
    EXPECT_EQ(QString(gbk.decode(fields[3].second)), hard);
    EXPECT_EQ(c.records, (QList<QPair<int, bool>>{{7, true}}));
    EXPECT_EQ(c.panels.value(sms::GatewayPanel), QStringLiteral("网关状态：正常"));
}

TEST_F(SmsGatewayTest, BalanceRepliesOfBothGateways)
{
    // Each row gives the gateway type, the reply, both expected panel texts and the sender state.
    // A non-null path also checks the request target and body. The xmlns row puts Result before
    // Code, so the reply must parse in either order.
    const struct { int type; const char* reply; const char* panel2; const char* panel3; int state; const char* path; } cases[] = {
        {0, "<APIResult><Code>120</Code><Result>余额</Result></APIResult>", "网关状态：正常", "剩余条数：120", 1,
         "/WebAPI/SmsAPI.asmx/GetBalance"},
        {0, "<APIResult xmlns=\"http://x/\"><Result>帐号不存在</Result><Code>-2</Code></APIResult>",
         "网关状态：帐号不存在", "剩余条数：未知", 3, "/WebAPI/SmsAPI.asmx/GetBalance"},
        {0, "<APIResult><Code>abc</Code></APIResult>", "网关状态：异常", "剩余条数：未知", 3, nullptr},
        {0, "<APIResult><Code>1</Code></Result></APIResult>", "网关状态：异常", "剩余条数：未知", 3, nullptr},
        {0, "<html>busy</html>", "网关状态：未知", "剩余条数：未知", 3, nullptr},
        {1, "id=88&x=1", "网关状态：正常", "剩余条数：88", 1, "/send/getfee.aspx?"},
        {1, "id=-1&x=1&errid=6010", "网关状态：用户密码不正确", "剩余条数：未知", 3, nullptr},
        {1, "id=-1&x=1", "网关状态：异常", "剩余条数：未知", 3, nullptr},
        {1, "<html>", "网关状态：未知", "剩余条数：未知", 3, nullptr},
    };
    for (const auto& c : cases) {
        m_settings.gatewayType = c.type;
        // Counting before the call lets each row prove it made exactly one request, even though
        // the server keeps every earlier one.
        const size_t before = m_gateway.requestCount();
        m_gateway.script(FakeResponse::text(c.reply));
        const Call result = call(SmsGatewayOperation::Balance);
        EXPECT_EQ(result.panels.value(sms::GatewayPanel), QString::fromUtf8(c.panel2)) << c.reply;
        EXPECT_EQ(result.panels.value(sms::BalancePanel), QString::fromUtf8(c.panel3)) << c.reply;
        EXPECT_EQ(State().SmsSenderState, c.state) << c.reply;
        EXPECT_TRUE(result.records.isEmpty());
        ASSERT_EQ(m_gateway.requestCount(), before + 1);
        if (c.path) {
            EXPECT_EQ(m_gateway.requests().back().target, c.path);
            EXPECT_EQ(m_gateway.requests().back().body, c.type == 0 ? "user=acct&pwd=pw" : "name=acct&pwd=pw");
        }
    }
}

TEST_F(SmsGatewayTest, OutsideSendingHoursASuccessSaysSo)
{
    // With the send window closed, a successful reply shows the stopped-hours status instead of
    // the normal one.
    State().SmsInSendWindow = false;
    m_gateway.script(FakeResponse::text("<APIResult><Code>5</Code><Result/></APIResult>"));
    EXPECT_EQ(call(SmsGatewayOperation::Balance).panels.value(sms::GatewayPanel),
              QStringLiteral("网关状态：本时间段停止发送短信"));
}

TEST_F(SmsGatewayTest, Gateway2RefusalCodesShowTheirTexts)
{
    m_settings.gatewayType = 1;
    // Each known refusal code maps to its own text. An unknown code and an empty errid both fall
    // back to the unknown text.
    const struct { const char* code; const char* text; } codes[] = {
        {"6002", "用户帐号不正确"}, {"6008", "无效的手机号码"}, {"6009", "手机号码是黑名单"},
        {"6010", "用户密码不正确"}, {"6011", "短信内容超过了最大长度限制"}, {"6012", "该企业用户设置了ip限制"},
        {"6013", "该企业用户余额不足"}, {"6014", "发送短信内容不能为空"}, {"6015", "发送内容中含非法字符"},
        {"6019", "账户已停机，请联系客服"}, {"6021", "扩展号码未备案"},
        {"6023", "发送手机号码超过太长，已超过300个号码"}, {"6024", "定制时间不正确"},
        {"6025", "扩展号码太长（总长度超过20位）"}, {"6080", "提交异常，请联系服务商解决"}, {"6085", "短信内容为空"},
        {"9999", "未知"}, {"", "未知"},
    };
    for (const auto& c : codes) {
        m_gateway.script(FakeResponse::text("num=0&success=&faile=13812345678&err=x&errid=" + QByteArray(c.code)));
        const Call result = call(SmsGatewayOperation::Send, QStringLiteral("13812345678"), QStringLiteral("hi"), 3);
        EXPECT_EQ(result.panels.value(sms::GatewayPanel), QStringLiteral("网关状态：") + QString::fromUtf8(c.text));
        EXPECT_EQ(result.panels.value(sms::BalancePanel), QStringLiteral("剩余条数：未知"));
        EXPECT_EQ(result.records, (QList<QPair<int, bool>>{{3, false}})) << c.code;
        EXPECT_EQ(State().SmsSenderState, 3);
    }
}

TEST_F(SmsGatewayTest, SendFailuresAreFailedAttempts)
{
    const struct { int type; FakeResponse response; const char* panel2; } cases[] = {
        {1, FakeResponse::text("num=0&a"), "网关状态：异常"},                // too few items
        {1, FakeResponse::text("<html><body>error</body></html>"), "网关状态：未知"},
        {1, FakeResponse::text(""), "网关状态：未知"},
        {1, FakeResponse::text("num=1", 500), "网关状态：未知"},             // HTTP error status
        {0, FakeResponse::text("<APIResult><Code>-9</Code><Result>内容违规</Result></APIResult>"), "网关状态：内容违规"},
        {0, FakeResponse::closeAtOnce(), "网关状态：未知"},
        {0, FakeResponse::never(), "网关状态：未知"},                         // read time-out
        {1, FakeResponse::never(), "网关状态：未知"},
        // A byte every 100 ms never lets the read time-out fire; the total deadline does.
        {0, FakeResponse::stream(100000, -1, 1, 100ms), "网关状态：未知"},
        // Far more than any gateway answer, announced or not.
        {1, FakeResponse::stream(64LL << 20, 64LL << 20), "网关状态：未知"},
        {1, FakeResponse::stream(64LL << 20, -1), "网关状态：未知"},
    };
    // Every case, whether a refusal, a malformed or oversized reply, an HTTP error, a dropped
    // connection or a time-out, records exactly one failed attempt for message 9 and leaves state
    // 3.
    for (const auto& c : cases) {
        m_settings.gatewayType = c.type;
        m_gateway.script(c.response);
        const Call result = call(SmsGatewayOperation::Send, QStringLiteral("13812345678"), QStringLiteral("hi"), 9);
        EXPECT_EQ(result.panels.value(sms::GatewayPanel), QString::fromUtf8(c.panel2)) << c.panel2;
        EXPECT_EQ(result.records, (QList<QPair<int, bool>>{{9, false}}));
        EXPECT_EQ(State().SmsSenderState, 3);
    }
}

TEST_F(SmsGatewayTest, ARecordThatFailsShowsBrokenState)
{
    // The gateway accepts, but the record hook reports failure, and that alone turns the status to
    // the error text.
    m_gateway.script(FakeResponse::text("<APIResult><Code>0</Code></APIResult>"));
    const Call c = call(SmsGatewayOperation::Send, QStringLiteral("13812345678"), QStringLiteral("hi"), 1, false);
    EXPECT_EQ(c.panels.value(sms::GatewayPanel), QStringLiteral("网关状态：异常"));
    EXPECT_EQ(State().SmsSenderState, 3);
}

TEST_F(SmsGatewayTest, NoAddressMakesNoRequestAndUsesNoAttempt)
{
    // With the URL empty, no request is made and the send records nothing at all. This differs
    // from a failed request, which records a failed attempt.
    m_settings.gatewayUrl1.clear();
    const Call send = call(SmsGatewayOperation::Send, QStringLiteral("13812345678"), QStringLiteral("hi"), 1);
    const Call balance = call(SmsGatewayOperation::Balance);
    EXPECT_EQ(m_gateway.requestCount(), 0u);
    EXPECT_TRUE(send.records.isEmpty());
    EXPECT_EQ(balance.panels.value(sms::GatewayPanel), QStringLiteral("网关状态：未知"));
    EXPECT_EQ(balance.panels.value(sms::BalancePanel), QStringLiteral("剩余条数：未知"));
    EXPECT_EQ(State().SmsSenderState, 3);
}

TEST_F(SmsGatewayTest, UnreachableHostIsUnknown)
{
    // A gateway is started only to take a port and is then destroyed, so connections are refused.
    // The call must end as unknown instead of hanging.
    FakeGateway* closed = new FakeGateway;
    m_settings.gatewayUrl1 = closed->baseUrl();
    delete closed; // its port is now closed
    const Call c = call(SmsGatewayOperation::Balance);
    EXPECT_EQ(c.panels.value(sms::GatewayPanel), QStringLiteral("网关状态：未知"));
    EXPECT_EQ(State().SmsSenderState, 3);
}
