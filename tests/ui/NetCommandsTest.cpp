/*
 * Drives the main window's clock-sync and update-check commands against one-shot servers on the
 * loopback, so no outside network is reached. LocalServer binds a free port and serves from its
 * own thread, using a reply function that each test supplies, and ends that thread in its
 * destructor. Each test points the program's config at the port with writeConfig before clicking
 * the command. Scripted prompts check every message shown, while the fake clock setter and the
 * recording shell note what would have touched the system. The last test uses the SMS fake gateway
 * to stall a start-up check and shows that exiting ends it.
 */
#include "ShellTestSupport.h"

#include "core/ProgramState.h"
#include "core/ui/ProgramExit.h"
#include "core/ui/TForm_Main.h"
#include "platform/net/SntpClient.h"
#include "platform/net/UpdateCheck.h"
#include "sms/FakeGateway.h"

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A one-shot server on 127.0.0.1: UDP (answers one SNTP request) or TCP (one HTTP reply).
class LocalServer
{
public:
    // Port and time-out are set before the thread starts, so port() is valid once construction
    // returns.
    LocalServer(int type, std::function<QByteArray(const QByteArray&)> answer) : m_answer(std::move(answer))
    {
        m_fd = BindLoopbackSocket(type, m_port);
        // Bounds the blocking receive calls, so a test that never sends still lets the serving
        // thread return.
        timeval tv{5, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (type == SOCK_STREAM)
            ::listen(m_fd, 1);
        m_thread = std::thread([this, type] { type == SOCK_DGRAM ? serveUdp() : serveTcp(); });
    }
    // shutdown wakes a thread blocked in recvfrom or accept so join returns promptly; the
    // descriptor is closed only after join, never while the thread may still use it.
    ~LocalServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    // Answers one datagram at most: a failed or timed-out receive returns without a reply, and the
    // reply goes to the sender address recvfrom filled in.
    void serveUdp()
    {
        char buf[512];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0)
            return;
        const QByteArray reply = m_answer(QByteArray(buf, int(n)));
        ::sendto(m_fd, reply.constData(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
    // One reply per connection until the server is shut down (or nobody comes for 5 s).
    void serveTcp()
    {
        // Loops until accept fails, which is how shutdown or the time-out stops the thread.
        for (;;) {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            char buf[4096];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            // recv gives -1 on error; clamping to 0 hands the reply function an empty request
            // instead of a negative size.
            const QByteArray reply = m_answer(QByteArray(buf, int(std::max<ssize_t>(n, 0))));
            ::send(c, reply.constData(), reply.size(), 0);
            ::close(c);
        }
    }
    int m_fd;
    quint16 m_port = 0;
    std::function<QByteArray(const QByteArray&)> m_answer;
    std::thread m_thread;
};

// A 48-byte SNTP reply in which only the mode byte, the second byte and the transmit-time seconds
// are set; every other field stays zero.
QByteArray sntpReply(const QDateTime& utc)
{
    QByteArray r(48, '\0');
    r[0] = char(0x24); // version 4, server
    r[1] = 2;
    // SNTP counts seconds from 1900, not 1970; the sum is cut to 32 bits as the field holds.
    const quint32 secs = quint32(utc.toSecsSinceEpoch() + 2208988800LL);
    // Bytes 40..43 hold those seconds big-endian: for i=0 the shift is 24, so the top byte lands
    // at 40; for i=3 the shift is 0, putting the low byte at 43.
    for (int i = 0; i < 4; ++i)
        r[40 + i] = char((secs >> (24 - 8 * i)) & 0xff);
    return r;
}

// Content-Length comes from the body size, and Connection: close matches the server hanging up
// after one reply.
QByteArray httpReply(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

using NetCommands = ShownMainWindowTest;

// SHA-256 of the test installer's bytes "installer bytes".
const QByteArray InstallerDigest = "e34210a6de4f653edf588301431c3d69a633638cbf587345cc50a7fed9f38f4c";

} // namespace

TEST_F(NetCommands, ClockSyncSetsTheServersTime)
{
    const QDateTime serverTime(QDate(2017, 4, 12), QTime(1, 2, 3), Qt::UTC);
    LocalServer server(SOCK_DGRAM, [&](const QByteArray& request) {
        // A client request is a full 48-byte packet whose low three bits of the first byte are 3,
        // the client mode.
        EXPECT_EQ(request.size(), 48);
        EXPECT_EQ(request[0] & 7, 3);
        return sntpReply(serverTime);
    });
    writeConfig(QStringLiteral("TimeServer"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    prompts->expect(QStringLiteral("同步成功！"));
    main->N22Click();
    ASSERT_EQ(setter->calls, 1);
    // One second of slack covers the round trip and the whole-second resolution of the reply.
    EXPECT_LE(std::abs(setter->lastSet.secsTo(serverTime)), 1);
}

// Three ways to fail; only the last reaches the setter, so its count is 1 at the end: the zeroed
// reply and the refused connection fail before any clock is set.
TEST_F(NetCommands, ClockSyncFailures)
{
    {
        // A server that answers nonsense.
        LocalServer server(SOCK_DGRAM, [](const QByteArray&) { return QByteArray(48, '\0'); });
        writeConfig(QStringLiteral("TimeServer"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        prompts->expect(QStringLiteral("同步失败！"));
        main->N22Click();
    }
    // Nobody listening: the refusal comes back at once on the loopback.
    writeConfig(QStringLiteral("TimeServer"), QStringLiteral("127.0.0.1:9"));
    prompts->expect(QStringLiteral("同步失败！"));
    main->N22Click();
    // The setter refuses (no right to set the clock).
    const QDateTime serverTime = QDateTime::currentDateTimeUtc();
    LocalServer server(SOCK_DGRAM, [&](const QByteArray&) { return sntpReply(serverTime); });
    writeConfig(QStringLiteral("TimeServer"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    setter->succeed = false;
    prompts->expect(QStringLiteral("同步失败！"));
    main->N22Click();
    EXPECT_EQ(setter->calls, 1);
}

TEST_F(NetCommands, UpdateCheckDownloadsAndStartsTheNewerVersionsInstaller)
{
    quint16 port = 0;
    // port is captured by reference and assigned after construction; the lambda reads it only when
    // a request comes, which is after the click.
    LocalServer server(SOCK_STREAM, [&port](const QByteArray& request) {
        if (request.startsWith("GET /setup-18.1.exe "))
            return httpReply("installer bytes");
        // The digest is sent uppercase, so the program's check must accept either case.
        return httpReply("version=18.1.0\nurl=http://127.0.0.1:" + QByteArray::number(port) + "/setup-18.1.exe\n"
                         "sha256=" + InstallerDigest.toUpper() + "\n");
    });
    port = server.port();
    writeConfig(QStringLiteral("UpdateUrl"), QStringLiteral("http://127.0.0.1:%1/update.txt").arg(port));
    prompts->expect(QStringLiteral("发现新版本 18.1.0，是否立即升级？"), sys::Yes);
    prompts->expect(QStringLiteral("新版本已下载完成，安装前需要退出本程序。\n是否立即退出并安装新版本？"), sys::Yes);
    main->N41Click();
    EXPECT_TRUE(main->UpdateStarted);
    const QString installer = State().AppDir + QStringLiteral("/Update/setup-18.1.exe");
    QFile file(installer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("installer bytes"));
    // Exactly one shell request: running the downloaded installer by its full path.
    EXPECT_EQ(shell->requests, QStringList{QStringLiteral("run:") + installer});
    // The program closes for the installer once the user agreed, without asking again.
    EXPECT_FALSE(main->isVisible());
}

// Each case must leave no run request, no file in Update and the window still open.
TEST_F(NetCommands, UpdateCheckStartsNoInstallerWithoutTheAnnouncedDigest)
{
    const struct { const char* name; QByteArray shaLine; const char* message; } cases[] = {
        {"another digest", "sha256=" + QByteArray(64, 'a') + "\n",
         "下载的安装程序与升级信息中的SHA-256校验值不符，可能已被篡改，未启动安装！"},
        {"no digest", "", "升级信息中没有安装程序的SHA-256校验值，为安全起见未下载新版本！"},
        {"digest cut short", "sha256=" + InstallerDigest.left(63) + "\n",
         "升级信息中没有安装程序的SHA-256校验值，为安全起见未下载新版本！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quint16 port = 0;
        // A fresh server per case, destroyed at the end of the iteration; [&] captures the case
        // and port.
        LocalServer server(SOCK_STREAM, [&](const QByteArray& request) {
            if (request.startsWith("GET /setup-18.1.exe "))
                return httpReply("installer bytes");
            return httpReply("version=18.1.0\nurl=http://127.0.0.1:" + QByteArray::number(port) + "/setup-18.1.exe\n"
                             + c.shaLine);
        });
        port = server.port();
        writeConfig(QStringLiteral("UpdateUrl"), QStringLiteral("http://127.0.0.1:%1/update.txt").arg(port));
        prompts->expect(QStringLiteral("发现新版本 18.1.0，是否立即升级？"), sys::Yes);
        prompts->expect(QString::fromUtf8(c.message));
        main->N41Click();
        EXPECT_TRUE(shell->requests.isEmpty());
        EXPECT_FALSE(QFile::exists(State().AppDir + QStringLiteral("/Update/setup-18.1.exe")));
        EXPECT_TRUE(main->isVisible());
    }
}

// A URL that is not an installer and has no digest is opened as a page in the shell; a 404 on an
// announced installer is reported as a failed download.
TEST_F(NetCommands, UpdateCheckOpensADownloadPageAndReportsAFailedDownload)
{
    quint16 port = 0;
    QByteArray info = "version=18.1.0\nurl=http://download.test/new.html\n";
    // info is captured by reference, so replacing it below changes what the same server announces
    // on the second click.
    LocalServer server(SOCK_STREAM, [&](const QByteArray& request) {
        if (request.startsWith("GET /missing.exe "))
            return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return httpReply(info);
    });
    port = server.port();
    writeConfig(QStringLiteral("UpdateUrl"), QStringLiteral("http://127.0.0.1:%1/update.txt").arg(port));
    prompts->expect(QStringLiteral("发现新版本 18.1.0，是否立即升级？"), sys::Yes);
    main->N41Click();
    EXPECT_EQ(shell->requests, QStringList{QStringLiteral("url:http://download.test/new.html")});

    info = "version=18.1.0\nurl=http://127.0.0.1:" + QByteArray::number(port) + "/missing.exe\nsha256=" + InstallerDigest
        + "\n";
    prompts->expect(QStringLiteral("发现新版本 18.1.0，是否立即升级？"), sys::Yes);
    prompts->expect(QStringLiteral("下载新版本失败！"));
    main->N41Click();
    // The count stays 1: the failed download added no run request to the earlier URL one.
    EXPECT_EQ(shell->requests.size(), 1);
    EXPECT_TRUE(main->isVisible());
    // No installer was started: closing asks as before.
    prompts->expect(QStringLiteral("是否确定退出？"), sys::No);
    // Answering No cancels the close, so the window stays visible.
    main->close();
    EXPECT_TRUE(main->isVisible());
}

TEST_F(NetCommands, UpdateCheckSaysWhenUpToDateAndMakesNoRequestWithoutAddress)
{
    {
        // SR_VERSION is pasted into the literal, so the server announces exactly the running
        // version, which counts as up to date.
        LocalServer server(SOCK_STREAM, [](const QByteArray&) { return httpReply("version=" SR_VERSION "\n"); });
        writeConfig(QStringLiteral("UpdateUrl"), QStringLiteral("http://127.0.0.1:%1/update.txt").arg(server.port()));
        prompts->expect(QStringLiteral("当前已是最新版本，无需升级！"));
        main->N41Click();
    }
    writeConfig(QStringLiteral("UpdateUrl"), QString());
    prompts->expect(QStringLiteral("未设置升级信息地址，无法检查升级！"));
    main->N41Click();
    // With an empty address the check reports NoAddress without any request.
    EXPECT_EQ(net::checkForUpdate(QString(), QStringLiteral("18.0.0")).status, net::UpdateCheckResult::NoAddress);
}

TEST(UpdateInfo, ParsingAndVersionOrder)
{
    net::UpdateInfo info;
    // Comment lines, spaces around '=' and CRLF endings are accepted, and the uppercase digest
    // comes back in InstallerDigest's own case.
    EXPECT_TRUE(net::parseUpdateInfo("# info\nversion = 18.0.2\r\nurl=http://x/y\nsha256=" + InstallerDigest.toUpper()
                                         + "\r\n",
                                     info));
    EXPECT_EQ(info.version, QStringLiteral("18.0.2"));
    EXPECT_EQ(info.url, QStringLiteral("http://x/y"));
    EXPECT_EQ(info.sha256, QString::fromLatin1(InstallerDigest));
    // A malformed sha256 still parses but leaves the digest empty; this is why a 63-digit digest
    // is reported as none in the test above.
    EXPECT_TRUE(net::parseUpdateInfo("version=18.0.2\nsha256=xyz\n", info));
    EXPECT_EQ(info.sha256, QString());
    // Without a usable version line, parsing fails.
    EXPECT_FALSE(net::parseUpdateInfo("<html>not found</html>", info));
    EXPECT_FALSE(net::parseUpdateInfo("version=18.x", info));
    // Parts compare as numbers: 10 beats 9 though "10" sorts before "9" as text; missing parts
    // count as zero, so 18.0 equals 18.0.0.
    EXPECT_GT(net::compareVersions(QStringLiteral("18.0.10"), QStringLiteral("18.0.9")), 0);
    EXPECT_EQ(net::compareVersions(QStringLiteral("18.0"), QStringLiteral("18.0.0")), 0);
    EXPECT_LT(net::compareVersions(QStringLiteral("17.9.9"), QStringLiteral("18.0.0")), 0);
    // With no port the SNTP default 123 is used; brackets around an IPv6 host are removed.
    EXPECT_EQ(net::SntpClient::splitAddress(QStringLiteral("time.test")).second, 123);
    EXPECT_EQ(net::SntpClient::splitAddress(QStringLiteral("127.0.0.1:1234")).second, 1234);
    EXPECT_EQ(net::SntpClient::splitAddress(QStringLiteral("[::1]:99")).first, QStringLiteral("::1"));
}

TEST_F(NetCommands, ExitDuringAStalledStartCheckEndsItsTransfer)
{
    using sms_test::FakeResponse;
    // Ends the program both by the window's close with confirmation and by TerminateProgram.
    const struct { const char* name; bool terminate; } exits[] = {{"退出系统", false}, {"terminate", true}};
    for (const auto& exit : exits) {
        SCOPED_TRACE(exit.name);
        sms_test::FakeGateway server;
        // A byte a second for a minute: the silence time-out never fires and the check's own
        // deadline lies far beyond what the line carries before the exit.
        server.script(FakeResponse::stream(60, 60, 1, 1000ms));
        writeConfig(QStringLiteral("UpdateUrl"), server.baseUrl() + QStringLiteral("/update.txt"));
        writeConfig(QStringLiteral("Autoupdate"), QStringLiteral("1"));
        // The old window goes first, so only the new one runs the start check that Autoupdate
        // turns on.
        main.reset();
        main = std::make_unique<TForm_Main>();
        main->show(); // starts the check, and goes on at once
        // Waits for the request, so the exit falls in the middle of the transfer.
        ASSERT_TRUE(server.waitForRequests(1, 5s));
        if (exit.terminate) {
            TerminateProgram(0);
        } else {
            prompts->expect(QStringLiteral("是否确定退出？"), sys::Yes);
            main->close();
        }
        main.reset();      // the window's end joins the check's thread
        ASSERT_TRUE(server.waitForHangUps(1, 5s));
        // Under 10 bytes shows the transfer ended within seconds, not after the minute-long
        // stream.
        EXPECT_LT(server.streamedBytes(), 10);
    }
}
