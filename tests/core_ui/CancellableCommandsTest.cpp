#include "../ui/ShellTestSupport.h"

#include "core/ProgramState.h"
#include "core/ui/TForm_Main.h"
#include "sms/FakeGateway.h"
#include "ui/TForm_Importprocess.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A UDP socket on 127.0.0.1 that takes requests and never answers.
class SilentUdpServer
{
public:
    SilentUdpServer() { m_fd = BindLoopbackSocket(SOCK_DGRAM, m_port); }
    ~SilentUdpServer() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd;
    quint16 m_port = 0;
};

// Acts on the progress window once it waits with 取消 for the work (and, when given, once
// `ready` says so). When the call still runs 15 s after the act, the work was not stopped:
// 取消 is pressed so the test can go on, and the test fails. Its timer runs only in the
// event loop of the progress window: a call that blocks the window's thread never lets it act.
class ProgressWindowHand
{
public:
    ProgressWindowHand(std::function<void(TForm_Importprocess*)> act, std::function<bool()> ready = {})
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act, ready] {
            TForm_Importprocess* progress = Form_Importprocess();
            const bool waiting = QApplication::activeModalWidget() == progress && progress->CancelButton->isVisible();
            if (!m_acted) {
                if (waiting && (!ready || ready())) {
                    m_acted = true;
                    m_since.start();
                    act(progress);
                } else if (m_since.elapsed() > 20000) {
                    m_timer.stop();
                }
                return;
            }
            // Ticks come only while the call runs its event loop, the window shown or not.
            if (m_since.elapsed() > 15000) {
                m_stuck = true;
                m_timer.stop();
                progress->CancelButton->click();
            }
        });
        m_since.start();
        m_timer.start();
    }
    bool acted() const { return m_acted; }
    bool stuck() const { return m_stuck; }
    // Milliseconds since the act (since the start before it).
    qint64 sinceAct() const { return m_since.elapsed(); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    bool m_acted = false;
    bool m_stuck = false;
};

// Esc as the keyboard delivers it: to the window's focused widget.
void pressEscape(TForm_Importprocess* progress)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != progress)
        target = progress;
    QTest::keyClick(target, Qt::Key_Escape);
}

const QByteArray InstallerDigest = "e34210a6de4f653edf588301431c3d69a633638cbf587345cc50a7fed9f38f4c";

using CancellableCommands = ShownMainWindowTest;

} // namespace

TEST_F(CancellableCommands, AStalledCheckOrDownloadStopsOnlyAsCancelledAndStartsNothing)
{
    using sms_test::FakeResponse;
    auto press = [](TForm_Importprocess* progress) { progress->CancelButton->click(); };
    auto altF4 = [](TForm_Importprocess* progress) { progress->close(); };
    // The progress window goes by 取消 alone: Alt+F4 and Esc act as 取消.
    const struct { const char* name; bool stallInstaller; std::function<void(TForm_Importprocess*)> act; } cases[] = {
        {"check, 取消", false, press},
        {"download, 取消", true, press},
        {"download, Alt+F4", true, altF4},
        {"download, Esc", true, pressEscape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sms_test::FakeGateway server;
        if (c.stallInstaller) {
            server.script(FakeResponse::text("version=18.1.0\nurl=" + server.baseUrl().toUtf8()
                                             + "/setup-18.1.exe\nsha256=" + InstallerDigest + "\n"));
            prompts->expect(QStringLiteral("发现新版本 18.1.0，是否立即升级？"), sys::Yes);
        }
        // A byte a second for a minute: no time-out would end it within the test.
        server.script(FakeResponse::stream(60, 60, 1, 1000ms));
        writeConfig(QStringLiteral("UpdateUrl"), server.baseUrl() + QStringLiteral("/update.txt"));
        const size_t requests = c.stallInstaller ? 2 : 1;
        ProgressWindowHand hand(c.act, [&server, requests] { return server.requestCount() >= requests; });
        main->N41Click(); // returns once the transfer has stopped, with no message
        EXPECT_TRUE(hand.acted());
        EXPECT_FALSE(hand.stuck()) << "the transfer went on behind the window";
        EXPECT_TRUE(server.waitForHangUps(1, 10s));
        EXPECT_FALSE(Form_Importprocess()->isVisible());
        EXPECT_TRUE(shell->requests.isEmpty());
        EXPECT_TRUE(QDir(State().AppDir + QStringLiteral("/Update")).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(main->isVisible());
    }
}

TEST_F(CancellableCommands, ClockSyncAgainstASilentServerIsCancelledFromItsProgressWindow)
{
    SilentUdpServer server;
    writeConfig(QStringLiteral("TimeServer"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
    // 取消 can only be pressed while the window's thread runs its event loop.
    ProgressWindowHand hand([](TForm_Importprocess* progress) {
        EXPECT_EQ(progress->StaticText1->text(), QStringLiteral("正在同步时间，请稍候......"));
        progress->CancelButton->click();
    });
    main->N22Click(); // cancelled: says nothing
    const qint64 afterCancel = hand.sinceAct();
    EXPECT_TRUE(hand.acted()) << "the window's thread was blocked during the query";
    EXPECT_FALSE(hand.stuck());
    // The query looks at 取消 every tenth of a second. 3 s leave a loaded machine room and
    // stay well below the query's own 10 s time-out, which would end a query that ignores 取消.
    EXPECT_LT(afterCancel, 3000) << "the time query went on after 取消";
    EXPECT_EQ(setter->calls, 0);
    EXPECT_FALSE(Form_Importprocess()->isVisible());
}

TEST_F(CancellableCommands, StartCheckOffersTheNewVersionOnlyOnceNoDialogIsOpen)
{
    sms_test::FakeGateway server;
    server.setResponder([](const sms_test::FakeRequest&) { return sms_test::FakeResponse::text("version=18.1.0\n"); });
    writeConfig(QStringLiteral("UpdateUrl"), server.baseUrl() + QStringLiteral("/update.txt"));
    writeConfig(QStringLiteral("Autoupdate"), QStringLiteral("1"));
    main.reset();
    main = std::make_unique<TForm_Main>();
    main->show(); // starts the check in the background
    ASSERT_TRUE(server.waitForRequests(1, 10s));

    prompts->expect(QStringLiteral("发现新版本 18.1.0，是否立即升级？"), sys::No);
    QDialog dialog(main.get());
    QTimer::singleShot(1000, &dialog, [&] {
        EXPECT_TRUE(prompts->messages().isEmpty()) << "the offer came up over an open dialog";
        dialog.reject();
    });
    dialog.exec();
    QElapsedTimer waited;
    waited.start();
    while (!prompts->allAnswered() && waited.elapsed() < 20000)
        QTest::qWait(20);
    EXPECT_TRUE(prompts->allAnswered());
}
