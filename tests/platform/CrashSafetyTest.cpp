#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbGate.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;

namespace {

int countRows(db::Connection& c)
{
    db::Query q(c);
    q.open("select count(*) as n from t");
    return q.asInt("n");
}

QString integrity(db::Connection& c)
{
    db::Query q(c);
    q.open("pragma integrity_check");
    return q.asString("integrity_check");
}

} // namespace

TEST(CrashSafety, AKilledWriterLeavesAnIntactFileWithoutItsTransaction)
{
    TempFolder folder;
    const QString path = folder.file("crash.mdb");
    {
        db::Connection c;
        c.open(path, db::OpenMode::Create);
        c.execute("create table t (id integer primary key, payload blob)");
        c.execute("insert into t(id) values(1)");
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::Connection c;
        c.open(path);
        c.execute("pragma cache_size=10"); // make the transaction spill pages into the file
        db::Transaction tx(c);
        db::Query q(c);
        for (int i = 2; i < 3000; ++i)
            q.execute("insert into t(id,payload) values(?,?)", {i, QByteArray(2000, 'x')});
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // A hot journal shows that the transaction had already written into the file.
    ASSERT_TRUE(QFile::exists(path + "-journal"));

    db::Connection c;
    c.open(path);
    EXPECT_EQ(countRows(c), 1);
    EXPECT_EQ(integrity(c), "ok");
}

TEST(DatabaseGate, ASecondThreadWaitsForTheGateInsteadOfFailingBusy)
{
    TempFolder folder;
    const QString path = folder.file("gate.mdb");
    db::Connection ui;
    ui.open(path, db::OpenMode::Create);
    ui.execute("create table t (id integer primary key, who text)");

    std::atomic<bool> uiHoldsTransaction{false};
    std::atomic<int> senderErrors{0};
    std::thread sender([&] {
        db::Connection own;
        own.open(path);
        while (!uiHoldsTransaction)
            std::this_thread::yield();
        for (int i = 0; i < 20; ++i) {
            try {
                db::GateLock gate; // one unit of work: a read and a write
                db::Query q(own);
                q.open("select count(*) as n from t");
                q.execute("insert into t(who) values('sender')");
            } catch (const db::DbError&) {
                ++senderErrors;
            }
        }
    });
    {
        db::Transaction tx(ui);
        db::Query q(ui);
        for (int i = 0; i < 10; ++i)
            q.execute("insert into t(who) values('ui')");
        uiHoldsTransaction = true;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        tx.commit();
    }
    sender.join();
    EXPECT_EQ(senderErrors, 0);
    EXPECT_EQ(countRows(ui), 30);
}
