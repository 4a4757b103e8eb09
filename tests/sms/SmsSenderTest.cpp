/*
 * Runs the background sender TMyThread against the fixture database and a FakeGateway speaking
 * gateway 2, and checks the rows, counters and log entries it leaves. Short loop, fetch and
 * balance intervals keep each test brief. panelText signals reach m_panels through m_context on
 * the test thread, so they arrive only while waitUntil pumps events. Several tests work with the
 * send journal, a file next to the database with a -sms suffix. They check that a send which was
 * cut or killed is finished on the next start without posting the same message twice.
 */
#include "FakeGateway.h"
#include "SmsDatabaseFixture.h"

#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "platform/db/DbGate.h"
#include "sms/SmsPanels.h"
#include "sms/SmsQueue.h"
#include "sms/SmsSendJournal.h"
#include "sms/TMyThread.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>

using namespace sms_test;
using namespace std::chrono_literals;

namespace {

class SmsSenderTest : public SmsDatabaseFixture
{
protected:
    void SetUp() override
    {
        SmsDatabaseFixture::SetUp();
        // Set after the fixture's reset, so the sender starts fetching at once. Tests that want it
        // idle set SenderOff before startSender.
        State().SmsSenderState = sms::SenderReady;
        m_options.databasePath = DatabasePath();
        m_options.loopWait = 5ms;
        m_options.fetchInterval = 150ms;
        m_options.balanceInterval = 400ms;
        m_settings.gatewayType = 1;
        m_settings.gatewayUrl1 = m_gateway.baseUrl();
        m_settings.gatewayUrl2 = m_gateway.baseUrl();
        m_settings.account = QStringLiteral("acct");
        m_settings.password = QStringLiteral("pw");
        m_settings.connectTimeoutMs = 2000;
        m_settings.readTimeoutMs = 300;
    }
    void TearDown() override
    {
        // The sender goes first, so its thread is gone before the fixture disconnects the database
        // and resets the state the thread reads.
        m_sender.reset();
        SmsDatabaseFixture::TearDown();
    }

    void startSender()
    {
        // Each call builds a new thread object, which is how the restart tests stand in for a new
        // program run. m_panels keeps collecting across restarts.
        m_sender = std::make_unique<TMyThread>(m_options);
        m_sender->setGatewaySettings(m_settings);
        // The receiver context lives on the test thread, so texts emitted from the sender thread
        // are queued and are appended only during event processing.
        QObject::connect(m_sender.get(), &TMyThread::panelText, &m_context,
                         [this](int panel, const QString& text) { m_panels.append({panel, text}); });
        m_sender->start();
    }

    int row(int smsid, const char* column)
    {
        // Reads one integer column of a queued message. A missing row reads as 0.
        return scalar(QStringLiteral("select %1 from sm_sms where smsid=?").arg(QLatin1String(column)), {smsid}).toInt();
    }

    QStringList panelTexts(int panel) const
    {
        QStringList texts;
        for (const auto& p : m_panels)
            if (p.first == panel)
                texts << p.second;
        return texts;
    }

    FakeGateway m_gateway;
    SmsSenderOptions m_options;
    SmsGatewaySettings m_settings;
    QObject m_context;
    QList<QPair<int, QString>> m_panels;
    std::unique_ptr<TMyThread> m_sender;
};

// A gateway 2 reply accepting one message, used by most responders.
const FakeResponse accepted = FakeResponse::text("num=1&success=1&faile=&err=&errid=0");

} // namespace

TEST_F(SmsSenderTest, SendsQueuedMessagesInOrderAndCountsThem)
{
    addReceipt(7, QStringLiteral("13812345678"), QStringLiteral("王"), {{QStringLiteral("学费"), 100}});
    exec(QStringLiteral("insert into aa_company(companyid,tablecode,name,jf_smsqty)values(5,'XS5','小红',2)"));
    // The three reference types cover a receipt notice (1, receipt 7), a free message (5, no bill)
    // and a payment reminder (6, company 5). Each has its own counter and log text.
    const int notice = queueMessage(1, 7, QStringLiteral("13812345678"), QStringLiteral("收据通知"), QStringLiteral("SK7"));
    const int free = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("自由短信"));
    const int reminder = queueMessage(6, 5, QStringLiteral("15912345678"), QStringLiteral("交费提醒"), QStringLiteral("XS5"));
    m_gateway.setResponder([](const FakeRequest&) { return accepted; });

    startSender();
    // Waits for the three requests first and then for the last row's billstate, because the row is
    // updated only after the gateway answers.
    ASSERT_TRUE(m_gateway.waitForRequests(3, 5s));
    ASSERT_TRUE(waitUntil([&] { return row(reminder, "billstate") == 1; }));
    m_sender->stop();

    const auto requests = m_gateway.requests();
    ASSERT_EQ(requests.size(), 3u);
    QStringDecoder gbk("GBK");
    const QStringList contents = {QStringLiteral("收据通知"), QStringLiteral("自由短信"), QStringLiteral("交费提醒")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QString(gbk.decode(requests[size_t(i)].formFields().value(3).second)), contents[i]);
    }
    // Paced by the fetch interval: two pauses lie between the first and the last request. Only
    // a lower bound over both, since a busy machine may hold back the arrival of any one of them.
    EXPECT_GE(requests[2].arrived - requests[0].arrived, m_options.fetchInterval);
    // Every message ends as sent, tried once and stamped with the pinned clock time as senddate.
    for (int id : {notice, free, reminder}) {
        EXPECT_EQ(row(id, "billstate"), 1);
        EXPECT_EQ(row(id, "sendtimes"), 1);
        EXPECT_EQ(scalar(QStringLiteral("select senddate from sm_sms where smsid=?"), {id}).toString(),
                  QStringLiteral("2024-03-05 10:00:00"));
    }
    // The receipt's smsqty goes from 0 to 1 and the company's jf_smsqty from 2 to 3, one count
    // each for its one message.
    EXPECT_EQ(scalar(QStringLiteral("select smsqty from ss_sale where saleid=7")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select jf_smsqty from aa_company where companyid=5")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select jf_smsdate from aa_company where companyid=5")).toString(),
              QStringLiteral("2024-03-05"));

    db::Query log(ShareDM1->ShareConn);
    log.open(QStringLiteral("select * from xt_log where opcontent like '%短信通知' order by logid"));
    ASSERT_EQ(log.recordCount(), 3);
    // Log rows come in send order. The free message has no bill code and logs its own smsid as
    // billid, while the other two log the id of the bill they refer to.
    const struct { const char* text; const char* billcode; int billid; int flag; } expected[] = {
        {"【单据保存】后自动发送短信通知", "SK7", 7, 1},
        {"【其它】手工发送短信通知", "", free, 2},
        {"【批量交费提醒】手工发送短信通知", "XS5", 5, 3},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(log.asString(QStringLiteral("opcontent")), QString::fromUtf8(e.text));
        EXPECT_EQ(log.asString(QStringLiteral("billcode")), QString::fromUtf8(e.billcode));
        EXPECT_EQ(log.asInt(QStringLiteral("billid")), e.billid);
        EXPECT_EQ(log.asInt(QStringLiteral("logflag")), e.flag);
        EXPECT_EQ(log.asString(QStringLiteral("opname")), QStringLiteral("张老师"));
        log.next();
    }
    // Panel texts arrive through queued signals, so the test waits for this one instead of
    // checking it once.
    EXPECT_TRUE(waitUntil([&] { return panelTexts(sms::GatewayPanel).contains(QStringLiteral("网关状态：正常")); }));
}

// Keys past the largest 32-bit number: the notice refers to its own receipt, and the sender
// records the result on the message it sent and counts it on that receipt.
TEST_F(SmsSenderTest, KeysPast32BitsAreRecordedAndCountedOnTheirOwnRows)
{
    const qint64 saleId = addReceipt(3000000007, QStringLiteral("13812345678"), QStringLiteral("王"), {{QStringLiteral("学费"), 100}});
    // The key counters are moved past 3,000,000,000, so the next smsid and logid no longer fit a
    // 32-bit int. The notice then gets smsid 3000000001.
    exec(QStringLiteral("delete from xt_tablekey where tablename in ('sm_sms','xt_log')"));
    exec(QStringLiteral("insert into xt_tablekey(tablename,maxkey) values('sm_sms',3000000000),('xt_log',3000000000)"));
    // The notice is built from the receipt, so referbillid must carry the full 64-bit saleid.
    QueueReceiptSms(saleId, QStringLiteral("SK7"));
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from sm_sms where smsid=3000000001 and referbillid=?"), {saleId}).toInt(), 1);
    m_gateway.setResponder([](const FakeRequest&) { return accepted; });

    startSender();
    ASSERT_TRUE(waitUntil([&] { return scalar(QStringLiteral("select billstate from sm_sms where smsid=3000000001")).toInt() == 1; }));
    m_sender->stop();
    EXPECT_EQ(m_gateway.requests().size(), 1u);
    EXPECT_EQ(scalar(QStringLiteral("select sendtimes from sm_sms where smsid=3000000001")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select smsqty from ss_sale where saleid=?"), {saleId}).toInt(), 1);
    // A logid above 3000000000 shows that the log row also took a key past 32 bits.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from xt_log where billid=? and logid>3000000000"), {saleId}).toInt(), 1);
}

TEST_F(SmsSenderTest, RefusedMessageIsRetriedAfterBalanceAndGivenUpAfterFourAttempts)
{
    const int bad = queueMessage(5, 0, QStringLiteral("13800000000"), QStringLiteral("坏号码"));
    const int next = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("下一条"));
    // Balance queries always report 50 left. Sends to the bad number are refused with code 6008,
    // and everything else is accepted.
    m_gateway.setResponder([](const FakeRequest& r) {
        if (r.target.startsWith("/send/getfee"))
            return FakeResponse::text("id=50&x");
        if (r.body.contains("dst=13800000000"))
            return FakeResponse::text("num=0&success=&faile=13800000000&err=x&errid=6008");
        return accepted;
    });

    startSender();
    ASSERT_TRUE(waitUntil([&] { return row(next, "billstate") == 1; }, 10000));
    m_sender->stop();

    // After four refused attempts the message is given up (billstate 2, sendtimes 4), and only
    // then is the next message sent.
    EXPECT_EQ(row(bad, "billstate"), 2);
    EXPECT_EQ(row(bad, "sendtimes"), 4);
    QList<QByteArray> targets;
    for (const auto& r : m_gateway.requests())
        targets << (r.target.startsWith("/send/gsend") ? (r.body.contains("13800000000") ? "bad" : "next") : "balance");
    // Each refusal waits for a good balance query before the queue moves on.
    EXPECT_EQ(targets, (QList<QByteArray>{"bad", "balance", "bad", "balance", "bad", "balance", "bad", "balance",
                                          "next"}));
    EXPECT_TRUE(panelTexts(sms::GatewayPanel).contains(QStringLiteral("网关状态：无效的手机号码")));
    // Only the accepted message is logged. Refusals add no log row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from xt_log where opcontent like '%短信通知'")).toInt(), 1);
}

TEST_F(SmsSenderTest, FirstRefusalLeavesAFailedAttempt)
{
    const int id = queueMessage(5, 0, QStringLiteral("13800000000"), QStringLiteral("x"));
    m_gateway.setResponder([](const FakeRequest&) {
        return FakeResponse::text("num=0&success=&faile=13800000000&err=x&errid=6008");
    });
    // A 60 s balance interval keeps balance queries out of the test's window, so the single
    // request seen is the send.
    m_options.balanceInterval = 60s;
    startSender();
    ASSERT_TRUE(waitUntil([&] { return row(id, "sendtimes") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return State().SmsSenderState == sms::SenderGatewayError; }));
    m_sender->stop();
    EXPECT_EQ(row(id, "billstate"), 2);
    EXPECT_EQ(m_gateway.requestCount(), 1u);
}

TEST_F(SmsSenderTest, Gateway1SendsNothingAfterEightInTheEvening)
{
    // Overrides the fixture's clock for this test, putting it just after 20:00, when gateway 1
    // stops sending.
    testing_support::ScopedClock evening(QStringLiteral("2024-03-05 20:00:01"));
    m_settings.gatewayType = 0;
    const int id = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("x"));
    startSender();
    ASSERT_TRUE(waitUntil([&] {
        return panelTexts(sms::GatewayPanel).contains(QStringLiteral("网关状态：本时间段停止发送短信"));
    }));
    m_sender->stop();
    EXPECT_EQ(m_gateway.requestCount(), 0u);
    // The message is left untouched at billstate 0, and the send window is marked closed.
    EXPECT_EQ(row(id, "billstate"), 0);
    EXPECT_EQ(State().SmsInSendWindow.load(), 0);
}

TEST_F(SmsSenderTest, GatewayThatNeverAnswersIsUnknownAndTheSenderStillStops)
{
    const int id = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("x"));
    m_options.balanceInterval = 60s;
    m_gateway.setResponder([](const FakeRequest&) { return FakeResponse::never(); });
    startSender();
    ASSERT_TRUE(waitUntil([&] { return panelTexts(sms::GatewayPanel).contains(QStringLiteral("网关状态：未知")); }));
    ASSERT_TRUE(waitUntil([&] { return row(id, "sendtimes") == 1; }));
    // The read time-out has already ended the send, so stop succeeds, and a second stop also
    // reports success.
    EXPECT_TRUE(m_sender->stop());
    EXPECT_TRUE(m_sender->stop()); // twice is harmless
    EXPECT_EQ(row(id, "billstate"), 2);
}

TEST_F(SmsSenderTest, GatewayThatTricklesItsAnswerRunsOutOfTimeAndTheMessageCountsAsNotSent)
{
    const int id = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("x"));
    m_options.balanceInterval = 60s;
    // Never silent for as long as the read time-out, so only the call's total deadline ends it.
    m_gateway.setResponder([](const FakeRequest&) { return FakeResponse::stream(100000, -1, 1, 100ms); });
    startSender();
    // sendtimes reaches 1 only once the call's deadline has ended the trickling reply and the
    // attempt is recorded.
    ASSERT_TRUE(waitUntil([&] { return row(id, "sendtimes") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return panelTexts(sms::GatewayPanel).contains(QStringLiteral("网关状态：未知")); }));
    EXPECT_TRUE(m_sender->stop());
    EXPECT_EQ(row(id, "billstate"), 2);
}

TEST_F(SmsSenderTest, StopDuringASendLetsItFinishAndRecordsIt)
{
    const int id = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("x"));
    FakeResponse slow = accepted;
    // The 200 ms delay keeps the send in flight when stop is called. Stop waits for it, so the
    // accepted result is recorded and the journal file is removed.
    slow.delay = 200ms;
    m_gateway.setResponder([slow](const FakeRequest&) { return slow; });
    startSender();
    ASSERT_TRUE(m_gateway.waitForRequests(1, 5s));
    EXPECT_TRUE(m_sender->stop());
    EXPECT_EQ(row(id, "billstate"), 1);
    EXPECT_FALSE(QFile::exists(DatabasePath() + QStringLiteral("-sms")));
}

TEST_F(SmsSenderTest, StopCutsASendTheGatewayHoldsAndTheNextStartGivesItUpInsteadOfSendingTwice)
{
    const int id = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("x"));
    m_settings.readTimeoutMs = 5000; // longer than the stop waits for a send
    m_gateway.setResponder([](const FakeRequest&) { return FakeResponse::never(); });
    startSender();
    ASSERT_TRUE(m_gateway.waitForRequests(1, 5s));
    EXPECT_FALSE(m_sender->stop()); // the grace ran out: the call was cut
    // The request was out, so the gateway may have taken it: nothing is recorded as refused
    // (which would send it again), and the journal says it was at the gateway.
    EXPECT_EQ(row(id, "billstate"), 0);
    EXPECT_EQ(row(id, "sendtimes"), 0);
    // The journal sits next to the database with a -sms suffix and still names the cut message at
    // the Posting stage.
    const auto entry = SmsSendJournal(DatabasePath() + QStringLiteral("-sms")).read();
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->stage, SmsSendJournal::Stage::Posting);

    m_gateway.setResponder([](const FakeRequest&) { return accepted; });
    // The new thread finds the Posting entry and cannot tell whether the gateway took the message.
    // It gives the message up with four attempts, and the request count staying at one shows
    // nothing was posted again.
    startSender();
    ASSERT_TRUE(waitUntil([&] { return row(id, "billstate") == 2; }));
    m_sender->stop();
    EXPECT_EQ(row(id, "sendtimes"), 4);
    EXPECT_EQ(m_gateway.requestCount(), 1u);
}

TEST_F(SmsSenderTest, AcceptedOutcomeIsKeptWhileTheDatabaseIsHeldAndRecordedOnce)
{
    const int first = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("一"));
    const int second = queueMessage(5, 0, QStringLiteral("13912345679"), QStringLiteral("二"));
    FakeResponse slow = accepted;
    slow.delay = 300ms;
    // Balance queries answer at once. Sends take 300 ms, so the gate can be taken while the first
    // reply is still on its way.
    m_gateway.setResponder([slow](const FakeRequest& r) {
        return r.target.startsWith("/send/getfee") ? FakeResponse::text("id=50") : slow;
    });
    const auto sends = [this] {
        int n = 0;
        for (const auto& r : m_gateway.requests())
            n += r.target.startsWith("/send/gsend") ? 1 : 0;
        return n;
    };
    startSender();
    ASSERT_TRUE(m_gateway.waitForRequests(1, 5s));
    {
        // The user-interface side holds the gate (a long transaction, or maintenance)
        // while the gateway answers the first message and well past it.
        db::GateLock held;
        // The gate is held for the reply delay plus four fetch intervals, enough time for the
        // sender to fetch more if it did. The journal still existing shows the accepted outcome is
        // held there until the record can be written.
        std::this_thread::sleep_for(slow.delay + m_options.fetchInterval * 4);
        EXPECT_EQ(sends(), 1) << "nothing else is fetched before the record";
        EXPECT_TRUE(QFile::exists(DatabasePath() + QStringLiteral("-sms")));
    }
    // Once the gate is released, the held result is written and the second message is fetched and
    // sent.
    ASSERT_TRUE(waitUntil([&] { return row(second, "billstate") == 1; }));
    m_sender->stop();
    EXPECT_EQ(row(first, "billstate"), 1);
    EXPECT_EQ(row(first, "sendtimes"), 1);
    EXPECT_EQ(sends(), 2);
    // A single log row for the first message shows its outcome was recorded once.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from xt_log where billid=?"), {first}).toInt(), 1);
}

TEST_F(SmsSenderTest, JournalFromAKilledRunIsFinishedWithoutSendingAgain)
{
    const int acceptedId = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("已被网关接收"));
    const int unknownId = queueMessage(5, 0, QStringLiteral("13912345679"), QStringLiteral("发送中被中断"));
    const int refusedId = queueMessage(5, 0, QStringLiteral("13912345670"), QStringLiteral("被拒绝"));
    m_gateway.setResponder([](const FakeRequest&) { return accepted; });
    SmsSendJournal journal(DatabasePath() + QStringLiteral("-sms"));
    // Each stage recovers differently. Accepted finishes the message as sent and logs it. Posting
    // gives it up with four attempts because it may have gone out. Refused counts one failed
    // attempt and leaves the message to be tried again.
    const struct { SmsSendJournal::Stage stage; int id; const char* mobile; int billstate; int sendtimes; } cases[] = {
        {SmsSendJournal::Stage::Accepted, acceptedId, "13912345678", 1, 1},
        {SmsSendJournal::Stage::Posting, unknownId, "13912345679", 2, 4},
        {SmsSendJournal::Stage::Refused, refusedId, "13912345670", 2, 1},
    };
    State().SmsSenderState = sms::SenderOff; // recovery needs no sending
    for (const auto& c : cases) {
        ASSERT_TRUE(journal.write({c.stage, c.id, QString::fromLatin1(c.mobile)}));
        startSender();
        // Removal of the journal file marks recovery as done. With the sender off, no send happens
        // meanwhile.
        ASSERT_TRUE(waitUntil([&] { return !QFile::exists(journal.path()); }));
        m_sender->stop();
        EXPECT_EQ(row(c.id, "billstate"), c.billstate) << c.id;
        EXPECT_EQ(row(c.id, "sendtimes"), c.sendtimes) << c.id;
    }
    // All three recoveries ran without a single request to the gateway.
    EXPECT_EQ(m_gateway.requestCount(), 0u);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from xt_log where billid=?"), {acceptedId}).toInt(), 1);

    // A journal naming a row with another number belongs to another file: nothing changes.
    ASSERT_TRUE(journal.write({SmsSendJournal::Stage::Posting, refusedId, QStringLiteral("18800000000")}));
    startSender();
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(journal.path()); }));
    m_sender->stop();
    // sendtimes stays 1 because the journal's mobile does not match the row's.
    EXPECT_EQ(row(refusedId, "sendtimes"), 1);

    // The refused one is still tried again.
    State().SmsSenderState = sms::SenderReady;
    startSender();
    ASSERT_TRUE(waitUntil([&] { return row(refusedId, "billstate") == 1; }));
    m_sender->stop();
    // The one request is the refused message's retry. The recovered accepted and posting messages
    // are not sent again.
    EXPECT_EQ(m_gateway.requestCount(), 1u);
}

TEST_F(SmsSenderTest, IdleSenderWaitsUntilReady)
{
    State().SmsSenderState = sms::SenderOff;
    const int id = queueMessage(5, 0, QStringLiteral("13912345678"), QStringLiteral("x"));
    m_gateway.setResponder([](const FakeRequest&) { return accepted; });
    startSender();
    // Two fetch intervals with the sender off show it makes no request. The switch to SenderReady
    // is then picked up without restarting the thread.
    std::this_thread::sleep_for(m_options.fetchInterval * 2);
    EXPECT_EQ(m_gateway.requestCount(), 0u);
    State().SmsSenderState = sms::SenderReady;
    ASSERT_TRUE(waitUntil([&] { return row(id, "billstate") == 1; }));
    m_sender->stop();
}
