#include "sms/FakeGateway.h"

#include "platform/net/BackgroundTransfer.h"
#include "platform/net/SntpClient.h"
#include "platform/net/UpdateCheck.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace sms_test;
using namespace std::chrono_literals;
using Failure = net::HttpResponse::Failure;

namespace {

qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The process's peak resident memory during `work`, above what it held before, in MB.
qint64 peakMemoryGrowthMb(const std::function<void()>& work)
{
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5"); // the peak starts again from what is resident now
    }
    const qint64 before = statusKb("VmRSS:");
    work();
    return (statusKb("VmHWM:") - before) / 1024;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

QString sha256Of(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(InstallerDownload, TooLargeIsRefusedWithoutHoldingItInMemoryAndLeavesNoFile)
{
    testing_support::TempFolder folder;
    const QString updates = folder.path() + QStringLiteral("/Update");
    FakeGateway server;
    // 2 GB announced: refused on the length, before its body. Then the same stream without a
    // length, cut at the cap (a small one here, so the test stays short).
    const struct { const char* name; FakeResponse reply; qint64 cap; } cases[] = {
        {"announced", FakeResponse::stream(2LL << 30, 2LL << 30), net::InstallerMaxBytes},
        {"no length", FakeResponse::stream(2LL << 30, -1), 16LL << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script(c.reply);
        net::TransferLimits limits = net::TransferLimits::installer();
        limits.maxBytes = c.cap;
        net::InstallerDownload result;
        const qint64 growth = peakMemoryGrowthMb([&] {
            result = net::downloadInstaller(server.baseUrl() + QStringLiteral("/setup.exe"), QString(64, QLatin1Char('a')),
                                            updates, limits);
        });
        EXPECT_EQ(result.status, net::InstallerDownload::Failed);
        EXPECT_EQ(result.failure, Failure::TooLarge);
        EXPECT_LT(growth, 100);
        EXPECT_TRUE(filesIn(updates).isEmpty()) << qPrintable(filesIn(updates).join(QLatin1Char(',')));
    }
    ASSERT_TRUE(server.waitForHangUps(2, 10s));
    // What the line carried stays near the cap (socket buffers aside), far below 2 GB.
    EXPECT_LT(server.streamedBytes(), (16LL << 20) + (64LL << 20));
}

TEST(InstallerDownload, StreamsToAPartFileAndNamesItOnlyWhenTheDigestMatches)
{
    testing_support::TempFolder folder;
    const QString updates = folder.path() + QStringLiteral("/Update");
    const QByteArray installer(3 * 64 * 1024 + 17, 'x'); // what the server's stream sends
    FakeGateway server;
    const QString url = server.baseUrl() + QStringLiteral("/setup-18.1.exe");

    server.script(FakeResponse::stream(installer.size(), -1));
    net::InstallerDownload result = net::downloadInstaller(url, QString(64, QLatin1Char('b')), updates);
    EXPECT_EQ(result.status, net::InstallerDownload::DigestMismatch);
    EXPECT_TRUE(filesIn(updates).isEmpty());

    server.script(FakeResponse::stream(installer.size(), installer.size()));
    result = net::downloadInstaller(url, sha256Of(installer).toUpper(), updates);
    ASSERT_TRUE(result.ok()) << qPrintable(result.error);
    EXPECT_EQ(filesIn(updates), QStringList{QStringLiteral("setup-18.1.exe")});
    QFile file(result.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), installer);

    // A failed download of the same name leaves the earlier good file alone and no part file.
    server.script(FakeResponse::text("", 404));
    EXPECT_FALSE(net::downloadInstaller(url, sha256Of(installer), updates).ok());
    EXPECT_EQ(filesIn(updates), QStringList{QStringLiteral("setup-18.1.exe")});
}

TEST(UpdateInformation, ASlowServerMeetsTheTotalDeadlineAndAHugeFileTheCap)
{
    FakeGateway server;
    const QString address = server.baseUrl() + QStringLiteral("/update.txt");
    // One byte a second: the silence time-out never fires, the total deadline does.
    server.script(FakeResponse::stream(600, 600, 1, 1000ms));
    net::TransferLimits limits = net::TransferLimits::updateInfo();
    limits.totalTimeoutMs = 1500;
    net::UpdateCheckResult r = net::checkForUpdate(address, QStringLiteral("18.0.0"), limits);
    EXPECT_EQ(r.status, net::UpdateCheckResult::Failed);
    EXPECT_EQ(r.failure, Failure::TimedOut);

    // A 600 MB information file, announced or not.
    for (const qint64 announced : {600LL << 20, -1LL}) {
        server.script(FakeResponse::stream(600LL << 20, announced));
        r = net::checkForUpdate(address, QStringLiteral("18.0.0"));
        EXPECT_EQ(r.status, net::UpdateCheckResult::Failed);
        EXPECT_EQ(r.failure, Failure::TooLarge);
    }
}

TEST(BackgroundTransfer, StopEndsAStalledTransferThroughItsCancelFlag)
{
    FakeGateway server;
    server.script(FakeResponse::stream(600, 600, 1, 1000ms));
    net::UpdateCheckResult r;
    {
        net::BackgroundTransfer task;
        ASSERT_TRUE(task.start([&](const std::atomic<bool>& cancel) {
            net::TransferLimits limits = net::TransferLimits::updateInfo();
            limits.totalTimeoutMs = 60000; // far beyond the test: only the flag can end it
            limits.cancel = &cancel;
            r = net::checkForUpdate(server.baseUrl(), QStringLiteral("18.0.0"), limits);
        }));
        ASSERT_TRUE(server.waitForRequests(1, 5s));
        EXPECT_TRUE(task.running());
        EXPECT_FALSE(task.start([](const std::atomic<bool>&) {})); // one at a time
        task.stop();
        EXPECT_FALSE(task.running());
    }
    EXPECT_EQ(r.failure, Failure::Cancelled);
}

TEST(TimeQuery, GivesUpAtItsDeadlineWhenNoAnswerComes)
{
    // A server that takes the request and never answers.
    const int silent = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    EXPECT_FALSE(net::SntpClient::queryTime(QStringLiteral("127.0.0.1"), ntohs(address.sin_port), 300));
    ::close(silent);
    // A name that no lookup finds, however long the system's resolver takes to say so.
    EXPECT_FALSE(net::SntpClient::queryTime(QStringLiteral("no-such-host.invalid"), 123, 300));
}
