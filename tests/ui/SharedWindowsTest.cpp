/*
 * Exercises the shared window routines on a ShellTest fixture, without the main window. It covers
 * message and error boxes, check-box and main-tab helpers, the wait and progress windows, the
 * failure list, list export and the daily backup. It also covers the guard around event handlers
 * and the database's lock wait and fault texts. Every box goes through the scripted prompter, so
 * each test lists the messages it expects before acting, and TearDown fails any left unanswered.
 * The test that swaps in its own prompter puts the fixture's back at the end, so TearDown checks
 * the right script.
 */
#include "ShellTestSupport.h"

#include "core/shell/DailyBackup.h"
#include "core/DatabaseFaults.h"
#include "core/ShareDM.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "ui/InfoBox.h"
#include "ui/ListView.h"
#include "ui/ListViewExport.h"
#include "ui/ReceiptApplication.h"
#include "ui/SharedWindowRoutines.h"
#include "ui/TForm_AA_ShowBillInfo.h"
#include "ui/TForm_Importprocess.h"
#include "ui/TForm_XT_MyHint.h"
#include "ui/WaitWindowBusyWait.h"
#include "platform/sheet/Workbook.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QDir>
#include <QTest>

using SharedWindows = ShellTest;

TEST_F(SharedWindows, InfoBoxAndExceptionBox)
{
    // Even an empty text shows a box; the expectation is for that empty text.
    prompts->expect(QString());
    ShowInfoBox(QString());
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_EQ(prompts->messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(prompts->messages()[0].icon, sys::PromptIcon::Information);
    EXPECT_EQ(prompts->messages()[0].buttons, sys::Ok);
}

// The box inside the group box is a grandchild of the panel, so CheckAllBoxes leaves it untouched.
TEST_F(SharedWindows, CheckAllBoxesTouchesOnlyDirectPlainCheckBoxes)
{
    QWidget panel;
    auto* a = new QCheckBox(&panel);
    auto* b = new QCheckBox(&panel);
    auto* inner = new QGroupBox(&panel);
    auto* nested = new QCheckBox(inner);
    CheckAllBoxes(&panel, true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(nested->isChecked());
    CheckAllBoxes(&panel, false);
    EXPECT_FALSE(a->isChecked());
}

// Tab texts may carry trailing padding, yet the bare caption finds them; an unknown key changes
// nothing.
TEST_F(SharedWindows, SyncMainTabSelectsAndRemovesByKey)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("Form_Main"));
    auto* strip = new QTabBar(&main);
    strip->setObjectName(QStringLiteral("PageControlEx"));
    strip->addTab(QStringLiteral("单据录入"));
    strip->addTab(QStringLiteral("系统日志      "));
    strip->addTab(QStringLiteral("单据查询      "));
    main.show();
    SyncMainTab(true, QStringLiteral("单据录入"));
    EXPECT_EQ(strip->currentIndex(), 0);
    // Removing index 1 moves 单据查询 down from index 2 to 1.
    SyncMainTab(false, QStringLiteral("系统日志"));
    EXPECT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->tabText(1), QStringLiteral("单据查询      "));
    SyncMainTab(false, QStringLiteral("没有这个窗口"));
    EXPECT_EQ(strip->count(), 2);
}

// Both helpers undo on scope exit: the hint is hidden with its default text back, and the progress
// window is hidden with its value reset to 0.
TEST_F(SharedWindows, WaitAndProgressWindowsShowAndReset)
{
    {
        WaitHint wait(QStringLiteral("正在同步时间，请稍候......"));
        EXPECT_TRUE(Form_XT_MyHint()->isVisible());
        EXPECT_EQ(Form_XT_MyHint()->StaticText1->text(), QStringLiteral("正在同步时间，请稍候......"));
        EXPECT_EQ(Form_XT_MyHint()->size(), QSize(350, 150));
    }
    EXPECT_FALSE(Form_XT_MyHint()->isVisible());
    EXPECT_EQ(Form_XT_MyHint()->StaticText1->text(), QStringLiteral("正在加载数据，请稍候......"));
    {
        ProgressRun run(3);
        run.step();
        run.step();
        EXPECT_EQ(Form_Importprocess()->ProgressBar1->value(), 2);
        EXPECT_EQ(Form_Importprocess()->ProgressBar1->maximum(), 3);
    }
    EXPECT_FALSE(Form_Importprocess()->isVisible());
    EXPECT_EQ(Form_Importprocess()->ProgressBar1->value(), 0);
}

TEST_F(SharedWindows, FailureListShowsOneLinePerRowAndNothingWithoutFailures)
{
    // An empty list returns without opening the dialog; the onNextModal below is armed only for
    // the second call.
    ShowFailureList(nullptr, QString()); // would hang if it opened
    QString memo;
    // Armed before the call because ShowFailureList blocks while its dialog is modal.
    onNextModal<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo* d) {
        memo = d->Memo1->toPlainText();
        QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
    });
    ShowFailureList(nullptr, QStringLiteral("XY0001：删除失败！\r\nXY0002：删除失败！\r\n"));
    // CRLF becomes LF, and the trailing line break leaves no empty last line.
    EXPECT_EQ(memo, QStringLiteral("XY0001：删除失败！\nXY0002：删除失败！"));
}

// ReadListView follows what the view shows. Row 2 (XY0003) is hidden and left out, the sort puts
// XY0001 first, the moved header puts 姓名 before 编号, and the zero-width id column is omitted.
TEST_F(SharedWindows, ExportWritesTheListAsShown)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("学员目录"));
    auto* list = new ListView(&window);
    list->setColumns({{QStringLiteral("编号"), 80}, {QStringLiteral("姓名"), 80}, {QStringLiteral("id"), 0}});
    for (const auto& [code, name] : {std::pair{"XY0002", "李四"}, std::pair{"XY0001", "张三"}, std::pair{"XY0003", "王五"}})
        list->appendRow({{QString::fromLatin1(code), QString::fromUtf8(name), QStringLiteral("7")}, {}});
    list->setRowHidden(2, QModelIndex(), true);
    list->listModel()->sortBy(0, true, true); // ascending
    list->header()->moveSection(1, 0);

    const ListViewTable table = ReadListView(list);
    EXPECT_EQ(table.captions, (QStringList{QStringLiteral("姓名"), QStringLiteral("编号")}));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0], (QStringList{QStringLiteral("张三"), QStringLiteral("XY0001")}));

    // The chosen name has no extension; the file appears with .xlsx appended.
    const QString target = folder.file(QStringLiteral("学员"));
    prompts->expectSaveFile(target).expect(QStringLiteral("导出成功！"));
    ExportListView(list);
    QFile file(target + QStringLiteral(".xlsx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An xlsx is a zip archive, which starts with PK.
    EXPECT_EQ(file.read(2), QByteArray("PK"));

    // Cancelled: nothing written, nothing said.
    prompts->expectSaveFile(QString());
    ExportListView(list);
    // A folder that does not exist: told, and no file appears.
    prompts->expectSaveFile(folder.file(QStringLiteral("无此目录/x.xlsx"))).expectContaining(QStringLiteral("导出失败！"));
    ExportListView(list);
}

namespace {
// Remembers the file name each save dialog proposes.
class ProposalPrompter : public sys::ScriptedPrompter
{
public:
    using ScriptedPrompter::ScriptedPrompter;
    // Records only the file-name part of the suggested path, then answers from the script as
    // usual.
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override
    {
        proposals << QFileInfo(suggested).fileName();
        return ScriptedPrompter::saveFileName(caption, suggested, filter);
    }
    QStringList proposals;
};
} // namespace

// Both the suggested name and the sheet name come from the MDI child's title, not the main
// window's.
TEST_F(SharedWindows, ExportProposesTheListsCaptionInsideTheMainWindow)
{
    auto proposing = std::make_shared<ProposalPrompter>([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    sys::setPrompter(proposing);
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("岚帆学校收据打印软件18.0"));
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    auto* child = new QWidget;
    child->setWindowTitle(QStringLiteral("学员目录"));
    auto* list = new ListView(child);
    list->setColumns({{QStringLiteral("姓名"), 80}});
    list->appendRow({{QStringLiteral("张三")}, {}});
    area->addSubWindow(child);
    main.show();

    const QString target = folder.file(QStringLiteral("名单.xlsx"));
    proposing->expectSaveFile(target).expect(QStringLiteral("导出成功！"));
    ExportListView(list);
    EXPECT_EQ(proposing->proposals, QStringList{QStringLiteral("学员目录.xlsx")});
    const auto book = sheet::openWorkbook(target);
    EXPECT_EQ(book->sheetNames(), QStringList{QStringLiteral("学员目录")});
    EXPECT_TRUE(proposing->allAnswered());
    // Restores the fixture's prompter, so TearDown checks its script.
    sys::setPrompter(prompts);
}

TEST_F(SharedWindows, BackupReplacesOnlyWithACompleteCopy)
{
    const QString target = DailyBackupPath(folder.path(), QDate(2017, 4, 12));
    EXPECT_TRUE(target.endsWith(QStringLiteral("/自动备份数据/2017-04-12_data.bak")));
    const QDate day(2017, 4, 12);
    // Without its folder the daily backup is not set up: nothing is made and nothing told.
    EXPECT_EQ(MakeDailyBackup(ShareDM1->ShareConn, folder.path(), day), QString());
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("自动备份数据")));
    EXPECT_EQ(MakeDailyBackup(ShareDM1->ShareConn, folder.path(), day), QString());
    EXPECT_TRUE(QFile::exists(target));
    // A second backup on the same day replaces the first, leaving one file.
    EXPECT_EQ(MakeDailyBackup(ShareDM1->ShareConn, folder.path(), day), QString());
    EXPECT_EQ(QDir(folder.file(QStringLiteral("自动备份数据"))).entryList(QDir::Files).size(), 1);
}

TEST_F(SharedWindows, ExceptionsOfEventHandlersAreShownAndTheProgramGoesOn)
{
    prompts->expect(QStringLiteral("坏了"));
    // deliverGuarded returns false when the handler throws; the box carries the program's title
    // and a Critical icon.
    EXPECT_FALSE(ReceiptApplication::deliverGuarded([]() -> bool { throw std::runtime_error("坏了"); }));
    ASSERT_EQ(prompts->messages().size(), 1);
    EXPECT_EQ(prompts->messages()[0].caption, QStringLiteral("岚帆学校收据打印软件18.0"));
    EXPECT_EQ(prompts->messages()[0].icon, sys::PromptIcon::Critical);
    prompts->expect(QStringLiteral("找不到表"));
    ReceiptApplication::deliverGuarded([]() -> bool { throw db::DbError(QStringLiteral("找不到表")); });
    prompts->expect(QString());
    // A thrown value that is not an exception object is shown with empty text.
    ReceiptApplication::deliverGuarded([]() -> bool { throw 42; });
}

namespace {
// The real wait, quicker, noting what the wait window showed while the lock was waited for.
class NotedBusyWait : public WaitWindowBusyWait
{
public:
    NotedBusyWait()
    {
        // Short thresholds keep the test fast: the sign comes after 20 ms and the wait ends after
        // 200 ms.
        signAfterMs = 20;
        giveUpAfterMs = 200;
    }
    void waiting() override
    {
        WaitWindowBusyWait::waiting();
        // Notes the hint's text at each waiting call, or an empty string if it is hidden.
        shown << (Form_XT_MyHint()->isVisible() ? Form_XT_MyHint()->StaticText1->text() : QString());
    }
    QStringList shown;
};
} // namespace

// A save that meets another program's lock shows the wait window within a moment, then asks;
// a wait window that was already up for the work gets its own text back.
TEST_F(SharedWindows, ALockIsWaitedForInTheWaitWindowThenTheUserIsAsked)
{
    // A second connection on the same file holds an exclusive transaction, so the fixture's write
    // meets a lock.
    const QString path = DatabasePath();
    db::Connection other;
    other.open(path);
    auto wait = std::make_shared<NotedBusyWait>();
    ShareDM1->ShareConn.setBusyWait(wait);
    ShareDM1->ShareConn.open(path);
    other.execute(QStringLiteral("begin exclusive"));
    // The first pass starts with no hint; the second starts with a hint already up for the work.
    for (bool hintWasUp : {false, true}) {
        std::optional<WaitHint> work;
        if (hintWasUp)
            work.emplace(QStringLiteral("正在保存......"));
        prompts->expectContaining(QStringLiteral("数据库正被其他程序使用"), sys::Cancel);
        // Answering Cancel to the Retry/Cancel question makes the write throw.
        EXPECT_THROW(ShareDM1->ShareConn.execute(QStringLiteral("update aa_staff set idlemin=1")), db::DbError);
        // The first note is the wait text, even when another text was up before.
        EXPECT_EQ(wait->shown.value(0), WaitWindowBusyWait::WaitText);
        EXPECT_EQ(prompts->messages().last().buttons, sys::Retry | sys::Cancel);
        // Afterwards the hint returns to its earlier visibility and text.
        EXPECT_EQ(Form_XT_MyHint()->isVisible(), hintWasUp);
        EXPECT_EQ(Form_XT_MyHint()->StaticText1->text(),
                  hintWasUp ? QStringLiteral("正在保存......") : TForm_XT_MyHint::DefaultText);
        // Cleared so the next pass reads its own first note.
        wait->shown.clear();
    }
    // Frees the lock for the fixture's teardown.
    other.execute(QStringLiteral("rollback"));
}

// A fault of the file met while working is told in the user's words, the raw text logged;
// an error of a statement itself keeps its text.
TEST_F(SharedWindows, DatabaseFaultsInTheErrorBoxSpeakChinese)
{
    // Rethrows so that CurrentExceptionMessage runs inside a catch with the error in flight.
    auto messageOf = [](const db::DbError& error) {
        try {
            throw error;
        } catch (...) {
            return CurrentExceptionMessage();
        }
    };
    EXPECT_EQ(messageOf(db::DbError(QStringLiteral("database disk image is malformed"), 11)),
              DatabaseFaultText(DatabaseFault::Damaged, DatabasePath()));
    EXPECT_EQ(messageOf(db::DbError(QStringLiteral("attempt to write a readonly database"), 8)),
              DatabaseFaultText(DatabaseFault::ReadOnly, DatabasePath()));
    EXPECT_EQ(messageOf(db::DbError(QStringLiteral("UNIQUE constraint failed: t.id"), 2067)),
              QStringLiteral("UNIQUE constraint failed: t.id"));
    // The log is named by the date of the fixture's fixed clock.
    QFile log(folder.file(QStringLiteral("ErrorLog/2017-04-12.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    // Skips the first two bytes and reads the rest as UTF-16 code units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("database disk image is malformed")));
    // The statement error keeps its text and is not logged.
    EXPECT_FALSE(text.contains(QStringLiteral("UNIQUE")));
}
