/*
 * Drives the program's start-up in process and checks what the user sees and what is left on disk.
 * Each test calls StartProgram with the single-instance check off and arranges things beforehand:
 * handlers for the next modal dialog that click its buttons, expected message prompts, and a
 * damaged, missing, locked or linked database file. It then checks the returned main window and
 * exit code, the shared data module and the database file's bytes. The later tests cover the
 * single-instance lock directly and through real processes, and the application icon with its
 * desktop entry.
 */
#include "ShellTestSupport.h"

#include "core/DataFolder.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/ui/AppIcon.h"
#include "core/ui/StartUp.h"
#include "core/ui/TForm_Main.h"
#include "core/ui/TForm_XT_UserLogin.h"
#include "core/ui/TFrm_Company.h"
#include "platform/db/Connection.h"
#include "platform/sys/SingleInstance.h"
#include "support/DatabaseDamage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {
// Start-up options with the single-instance lock turned off, so a test can call StartProgram
// several times in one process; the lock itself is tested separately at the end.
StartUpOptions inProcess()
{
    StartUpOptions o;
    o.singleInstance = false;
    return o;
}
} // namespace

using StartUp = ShellTest;

TEST_F(StartUp, AdministratorIsAskedForTheCompanyThenGetsTheMainWindow)
{
    QString companyCaption, laterText;
    // The company handler is registered only from inside the login handler, so the company dialog
    // is expected after the login is accepted. Its caption and button text are copied while the
    // dialog is still open.
    onNextModal<TForm_XT_UserLogin>([&](TForm_XT_UserLogin* login) {
        onNextModal<TFrm_Company>([&](TFrm_Company* company) {
            companyCaption = company->windowTitle();
            laterText = company->BitBtn1->text();
            QTest::mouseClick(company->BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(login->BitBtn1, Qt::LeftButton);
    });
    StartUpResult r = StartProgram(inProcess());
    ASSERT_TRUE(r.main);
    EXPECT_EQ(companyCaption, QStringLiteral("请填写您的公司或个人信息"));
    EXPECT_EQ(laterText, QStringLiteral("下次再说(&C)"));
    EXPECT_EQ(r.main->windowTitle(), QStringLiteral("岚帆学校收据打印软件18.0"));
    EXPECT_EQ(r.main->StatusPanelText(5), QStringLiteral("姓名：系统管理员"));
    EXPECT_TRUE(r.main->isVisible());
}

TEST_F(StartUp, CancelledLoginEndsWithoutMainWindow)
{
    // The backup folder is made beforehand so the last check can show that a cancelled start
    // writes no automatic backup into it.
    QDir(folder.path()).mkdir(QStringLiteral("自动备份数据"));
    onNextModal<TForm_XT_UserLogin>([](TForm_XT_UserLogin* login) { QTest::mouseClick(login->BitBtn2, Qt::LeftButton); });
    StartUpResult r = StartProgram(inProcess());
    EXPECT_FALSE(r.main);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(TForm_Main::instance(), nullptr);
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("自动备份数据"))).isEmpty());
}

TEST_F(StartUp, MissingDatabaseIsReportedAndNotCreated)
{
    // The fixture's connection is closed first, so no connection is left on the file that is
    // removed next.
    DisconnectDatabase();
    const QString path = DatabasePath();
    ASSERT_TRUE(QFile::remove(path));
    prompts->expectContaining(QStringLiteral("找不到数据库文件"));
    StartUpResult r = StartProgram(inProcess());
    EXPECT_FALSE(r.main);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFile::exists(path));
    // The message is captioned with the program's title, the same text the main window carries in
    // the first test.
    EXPECT_EQ(prompts->messages().value(0).caption, QStringLiteral("岚帆学校收据打印软件18.0"));
}

using testing_support::writeBytes;

// Each fault of the file ends the start-up with a message in the user's words and leaves the
// file exactly as it was; the raw detail goes to the error log.
TEST_F(StartUp, DatabaseFileFaultsAreToldInChineseAndTheFileIsLeftAlone)
{
    DisconnectDatabase();
    const QString path = DatabasePath();
    // A sound copy of the file, written back at the start of each case so every case damages an
    // intact database.
    const QByteArray sound = testing_support::readBytes(path);
    const QString readOnlyFolder = folder.file(QStringLiteral("ro"));
    enum Setup { Garbage, Truncated, Empty, Foreign, ReadOnlyFolder, Locked };
    struct Case
    {
        Setup setup;
        const char* says;
    };
    for (const Case& c : {Case{Garbage, "数据库文件已损坏"}, Case{Truncated, "数据库文件已损坏"},
                          Case{Empty, "数据库文件已损坏"}, Case{Foreign, "数据库文件已损坏"},
                          Case{ReadOnlyFolder, "数据文件夹只读"}, Case{Locked, "数据库正被其他程序使用"}}) {
        SCOPED_TRACE(c.setup);
        // Reset on every pass because the ReadOnlyFolder case points AppDir at its own subfolder.
        State().AppDir = folder.path();
        writeBytes(path, sound);
        std::unique_ptr<db::Connection> holder;
        switch (c.setup) {
        // 8192 bytes of one repeated value, so the file has no valid database header.
        case Garbage: writeBytes(path, QByteArray(8192, '\x5a')); break;
        case Truncated: writeBytes(path, sound.left(sound.size() / 2)); break;
        case Empty: writeBytes(path, {}); break;
        // A well-formed SQLite file that holds only an unrelated table; it is reported with the
        // same text as a damaged file.
        case Foreign: {
            QFile::remove(path);
            db::Connection own;
            own.open(path, db::OpenMode::Create);
            own.execute(QStringLiteral("create table notes(a integer)"));
            break;
        }
        // The copy goes into a subfolder with no write bits, and AppDir points there so
        // DatabasePath below resolves into it.
        case ReadOnlyFolder:
            QDir(folder.path()).mkdir(QStringLiteral("ro"));
            writeBytes(readOnlyFolder + QStringLiteral("/velmodata18.0.mdb"), sound);
            QFile::setPermissions(readOnlyFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup);
            State().AppDir = readOnlyFolder;
            break;
        // A second connection holds an exclusive transaction, so the program finds the file in
        // use. That prompt is answered with sys::Cancel, which must still end the start with exit
        // code 1.
        case Locked:
            holder = std::make_unique<db::Connection>();
            holder->open(path);
            holder->execute(QStringLiteral("begin exclusive"));
            break;
        }
        // Taken after the setup because AppDir may have changed; the bytes read here are compared
        // once the start has failed.
        const QString file = DatabasePath();
        const QByteArray before = testing_support::readBytes(file);
        if (c.setup == Locked)
            prompts->expectContaining(QString::fromUtf8(c.says), sys::Cancel);
        else
            prompts->expectContaining(QString::fromUtf8(c.says));
        StartUpResult r = StartProgram(inProcess());
        EXPECT_FALSE(r.main);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(ShareDM1, nullptr);
        EXPECT_EQ(testing_support::readBytes(file), before);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
        ASSERT_FALSE(prompts->messages().isEmpty());
        const QString shown = prompts->messages().last().text;
        // The text shown to the user must carry none of the raw SQLite wording.
        for (const char* raw : {"database", "SQLite", "sqlite", "locked", "readonly", "no such table"})
            EXPECT_FALSE(shown.contains(QString::fromLatin1(raw))) << shown.toStdString();
        if (holder)
            holder->execute(QStringLiteral("rollback"));
        holder.reset();
        // Write permission is given back to the ro folder so it can be cleaned up with the
        // temporary folder.
        QFile::setPermissions(readOnlyFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(prompts->allAnswered());
    }
    // The raw detail is kept for whoever looks into it.
    QDir logs(folder.file(QStringLiteral("ErrorLog")));
    EXPECT_FALSE(logs.entryList(QDir::Files).isEmpty());
}

// A journal left by another copy's crash is set aside before the file is opened, and the
// user is told where it lies before the login.
TEST_F(StartUp, AJournalSetAsideIsToldBeforeTheLogin)
{
    DisconnectDatabase();
    const QString path = DatabasePath();
    {
        db::Connection c;
        c.open(path);
        for (int i = 1; i <= 3; ++i)
            c.execute(QStringLiteral("insert into ss_sale(saleid,billcode,remark) values(%1,'SJ000%1',hex(randomblob(3000)))").arg(i));
    }
    // A second copy gets a hot journal from an unfinished 2000-row insert. That journal is copied
    // beside this database, so the journal does not belong to the file it lies next to.
    QDir(folder.path()).mkdir(QStringLiteral("other"));
    const QString other = testing_support::copyShippedDatabase(folder, QStringLiteral("other/velmodata18.0.mdb"));
    ASSERT_TRUE(testing_support::leaveHotJournal(
        other, {QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<2000) "
                               "insert into ss_sale(saleid,remark) select i,hex(randomblob(1000)) from n")}));
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("-journal"), path + QStringLiteral("-journal")));

    prompts->expectContaining(QStringLiteral("不属于它的未完成修改"));
    onNextModal<TForm_XT_UserLogin>([](TForm_XT_UserLogin* login) { QTest::mouseClick(login->BitBtn2, Qt::LeftButton); });
    StartUpResult r = StartProgram(inProcess());
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_NE(ShareDM1, nullptr);
    // Still three rows, so the foreign journal was not rolled back into this file. It was renamed
    // aside to exactly one velmodata18.0.mdb-journal.* file.
    EXPECT_EQ(countRows(QStringLiteral("ss_sale")), 3);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("velmodata18.0.mdb-journal.*")}).size(), 1);
}

// A database path that is a link loop or a link to nothing says so, not that the file is
// missing, and the data folder's preparation puts no fresh database in its place.
TEST_F(StartUp, ADatabaseLinkThatLeadsNowhereIsToldAsSuch)
{
    DisconnectDatabase();
    const QString path = DatabasePath();
    const QString shipped = QFileInfo(testing_support::shippedDatabasePath()).absolutePath();
    // The loop case makes two links that point at each other. The other case makes a link into a
    // folder that does not exist.
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        QFile::remove(path);
        QFile::remove(folder.file(QStringLiteral("loop")));
        if (loop) {
            ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("loop")), path));
            ASSERT_TRUE(QFile::link(path, folder.file(QStringLiteral("loop"))));
        } else {
            ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("unmounted/velmodata18.0.mdb")), path));
        }
        const QString told = DatabaseFaultText(DatabaseFault::Unresolvable, path);
        EXPECT_FALSE(told.contains(QStringLiteral("找不到")));
        // PrepareDataFolder returns the fault text and keeps the link in place instead of copying
        // the shipped database over it.
        EXPECT_EQ(PrepareDataFolder(folder.path(), shipped), told);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        prompts->expect(told);
        StartUpResult r = StartProgram(inProcess());
        EXPECT_FALSE(r.main);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        // Following the dangling link must not create the folder it names.
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("unmounted"))));
    }
    EXPECT_TRUE(DatabaseFaultText(DatabaseFault::Unresolvable, path).contains(QStringLiteral("循环的链接")));
}

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstIsGone)
{
    QTemporaryDir dir;
    // Held through a unique_ptr so that reset() below destroys the first holder, after which the
    // second can acquire the lock.
    auto first = std::make_unique<sys::SingleInstance>(QStringLiteral("测试程序"), dir.path());
    ASSERT_TRUE(first->acquire());
    sys::SingleInstance second(QStringLiteral("测试程序"), dir.path());
    EXPECT_FALSE(second.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstanceProcess, SecondStartEndsSilentlyAndAKilledFirstLeavesNoLock)
{
    testing_support::TempFolder data;
    testing_support::copyShippedDatabase(data);
    QTemporaryDir runtime;
    // The runtime folder is limited to its owner, and the child processes get it through
    // XDG_RUNTIME_DIR; the lock file appears in it.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("SCHOOLRECEIPT_NOW"), QStringLiteral("2017-04-12 09:00:00"));
    auto start = [&](QProcess& p) {
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SR_PROGRAM), {QStringLiteral("--data-dir"), data.path()});
        return p.waitForStarted(5000);
    };
    QProcess first;
    ASSERT_TRUE(start(first));
    // The first holds the lock once its file is there; on a loaded machine that may take a
    // while, and a second started before it would rightly become the first.
    const QDir lockFolder(runtime.path());
    // Polls every 50 ms for a .lock file, for up to 60 s, and stops early if the first process has
    // exited.
    QDeadlineTimer lockDeadline(60000);
    while (lockFolder.entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty() && !lockDeadline.hasExpired()
           && first.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_FALSE(lockFolder.entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
    // The first waits at its login dialog.
    EXPECT_FALSE(first.waitForFinished(1500));

    QProcess second;
    ASSERT_TRUE(start(second));
    // The second process ends by itself with exit code 0 and prints nothing, while the first keeps
    // running.
    EXPECT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill(); // SIGKILL: no chance to clean up
    first.waitForFinished(5000);
    QProcess third;
    // After the first process has been killed, the third stays up past 1.5 s. A lock file left by
    // the killed process therefore does not block a new start.
    ASSERT_TRUE(start(third));
    EXPECT_FALSE(third.waitForFinished(1500));
    third.kill();
    third.waitForFinished(5000);
}

TEST(ApplicationIcon, EveryWindowCarriesTheReceiptMark)
{
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    // The slip is drawn (opaque middle, its blue frame and red seal), the corners stay clear.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255);
    int blue = 0, red = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts nearly opaque pixels that are strongly blue, and those that are strongly red;
            // each colour must occur at least once.
            blue += c.alpha() > 200 && c.blue() > 120 && c.red() < 80;
            red += c.alpha() > 200 && c.red() > 150 && c.green() < 90;
        }
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, 0);

    // A plain widget takes the application-wide icon. The icon is cleared afterwards so later
    // tests start without it.
    qApp->setWindowIcon(icon);
    QWidget window;
    EXPECT_EQ(window.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), image);
    qApp->setWindowIcon(QIcon());

    // Desktops that list programs find it through the entry in resources. The program opens
    // no files (it refuses arguments it does not know), so the entry hands it none: no field
    // code such as %F, which a file dropped on the launcher would fill.
    QFile entry(QStringLiteral(SR_SOURCE_DIR "/resources/schoolreceipt.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    for (const char* line : {"Type=Application", "Exec=schoolreceipt", "Icon=schoolreceipt"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
}
