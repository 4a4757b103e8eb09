/*
 * Gives the SMS tests a fresh database in a temporary folder. SetUp resets the program state,
 * points the app folder at that folder, copies the shipped database in, connects it and upgrades
 * it, then pins the clock and turns SMS on with an account and a receipt template. TearDown undoes
 * this in reverse order. The helpers write through ShareDM1's update object and read through its
 * connection, so they work only between SetUp and TearDown. waitUntil pumps the Qt event loop
 * while it polls, so queued signals from other threads still reach objects on the test thread.
 */
#include "SmsDatabaseFixture.h"

#include "core/ConfigIni.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "sms/SmsQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace sms_test {

void SmsDatabaseFixture::SetUp()
{
    ResetProgramState();
    State().AppDir = m_folder.path();
    testing_support::copyShippedDatabase(m_folder);
    ConnectDatabase();
    RunSchemaUpgrade();
    m_clock = std::make_unique<testing_support::ScopedClock>(QStringLiteral("2024-03-05 10:00:00"));
    ProgramState& s = State();
    s.CurOperatorName = QStringLiteral("张老师");
    s.SmsEnabled = true;
    s.SmsAccount = QStringLiteral("acct");
    s.SmsPassword = QStringLiteral("pw");
    s.SmsSendType = 1;
    s.SmsTemplates[0] = QStringLiteral(
        "<联系人>您好，<学员班级><学员姓名>本次应收：[<收费明细>]，合计费用<总金额>，请及时缴费。【公司简称】");
    s.SmsCompanyName = QStringLiteral("岚帆软件");
}

void SmsDatabaseFixture::TearDown()
{
    // Disconnecting comes first, then the clock and then the state, the reverse of SetUp's order.
    DisconnectDatabase();
    m_clock.reset();
    ResetProgramState();
}

void SmsDatabaseFixture::exec(const QString& sql, const QVariantList& params)
{
    ShareDM1->ShareUpdate1.execute(sql, params);
}

QVariant SmsDatabaseFixture::scalar(const QString& sql, const QVariantList& params)
{
    db::Query q(ShareDM1->ShareConn);
    q.open(sql, params);
    // With no result row this gives a null QVariant, which reads as 0 or an empty string at the
    // call sites, so a missing row looks like a zero.
    return q.eof() ? QVariant() : q.value(0);
}

qint64 SmsDatabaseFixture::addReceipt(qint64 saleid, const QString& phone, const QString& linkman,
                                   const QList<QPair<QString, double>>& lines)
{
    double total = 0;
    qint64 lineId = saleid * 100;
    for (const auto& [name, amt] : lines) {
        exec(QStringLiteral("insert into ss_saledetail(saleid,saledetailid,name,qty,price,amt)values(?,?,?,1,?,?)"),
             {saleid, ++lineId, name, amt, amt});
        total += amt;
    }
    // totalamt is the sum of the line amounts, and smsqty starts at 0, so a test can see exactly
    // one SMS counted on the receipt.
    exec(QStringLiteral("insert into ss_sale(saleid,billdate,billcode,companyname,stuclassname,linkman,phone,"
                        "totalamt,smsqty)values(?,'2024-03-05',?,'小明','一班',?,?,?,0)"),
         {saleid, QStringLiteral("SK%1").arg(saleid), linkman, phone, total});
    return saleid;
}

int SmsDatabaseFixture::queueMessage(int referbilltype, int referbillid, const QString& mobile,
                                     const QString& content, const QString& billcode)
{
    // The row gets the current operator and a fixed creation time earlier than the pinned clock.
    // The return value is the new smsid.
    SmsQueueRow row;
    row.opname = State().CurOperatorName;
    row.createdate = QStringLiteral("2024-03-05 09:00:00");
    row.content = content;
    row.mobile = mobile;
    row.billcode = billcode;
    row.referbilltype = referbilltype;
    row.referbillid = referbillid;
    return InsertSmsQueueRow(ShareDM1->ShareConn, row);
}

void SmsDatabaseFixture::writeConfig(const QString& key, const QString& value)
{
    // ASSERT_TRUE returns only from this helper, not from the calling test, but a failed write
    // still marks the test as failed.
    ASSERT_TRUE(WriteConfigValue(key, value));
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the time check, so a condition that is already true returns
    // at once even with a zero timeout. Each turn handles events for up to 10 ms and then sleeps 5
    // ms.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

} // namespace sms_test
