/*
 * Tests what happens when the online update (action N41) finds a new version while input is
 * unsaved. A fake HTTP gateway serves an update description that points to an installer on the
 * same server. A recording shell captures the run request instead of starting anything, so an exit
 * shows up as the main window hiding and a request in the shell's list. The fixture writes the
 * update URL before building the main window. Tests script every expected prompt on m_prompter and
 * check allAnswered afterwards.
 */
#include "EntryUiFixture.h"
#include "core/ConfigIni.h"
#include "core/ui/TForm_Main.h"
#include "masterdata/ui/MasterDataWindows.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "platform/sys/Shell.h"
#include "receipts/entry/ui/PickerComboBox.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/entry/ui/TFrame_SS_Sale_HideDetail1.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"
#include "sms/FakeGateway.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

// SHA-256 of the installer's bytes "installer bytes".
const QByteArray InstallerDigest = "e34210a6de4f653edf588301431c3d69a633638cbf587345cc50a7fed9f38f4c";

// Must match the version line that SetUp's responder serves.
const QString Offer = QStringLiteral("发现新版本 18.1.0，是否立即升级？");

class ProgramExitForUpdate : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        m_shell = std::make_shared<sys::RecordingShell>();
        // Installed before the main window exists, so update runs reach the recording shell.
        sys::setShell(m_shell);
        RegisterReceiptEntryWindows();
        m_server.setResponder([this](const sms_test::FakeRequest& request) {
            // The installer path gets the bytes the digest was computed over; every other request
            // gets the update description.
            if (request.target.endsWith("/setup-18.1.exe"))
                return sms_test::FakeResponse::text("installer bytes");
            // Three key=value lines: the version, the installer URL on this same server, and the
            // expected digest.
            return sms_test::FakeResponse::text("version=18.1.0\nurl=" + m_server.baseUrl().toUtf8()
                                                + "/setup-18.1.exe\nsha256=" + InstallerDigest + "\n");
        });
        // Written before TForm_Main is created, so the main window's update check reads this
        // server's URL.
        ASSERT_TRUE(WriteConfigValue(QStringLiteral("UpdateUrl"), m_server.baseUrl() + QStringLiteral("/update.txt")));
        m_main = std::make_unique<TForm_Main>();
        m_main->resize(1366, 740);
        m_main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed before the shell is reset, so anything it does on destruction
        // still reaches the recording shell.
        m_main.reset();
        sys::setShell(nullptr);
        EntryUiTest::TearDown();
    }
    ReceiptFrameBase* shownFrame() const
    {
        // Returns the simple frame if visible, else the itemised one; nullptr when no entry window
        // is open.
        for (QMdiSubWindow* sub : m_main->MdiArea->subWindowList())
            if (auto* sale = qobject_cast<TForm_SS_Sale*>(sub->widget()))
                return sale->simpleFrame()->isVisible() ? static_cast<ReceiptFrameBase*>(sale->simpleFrame())
                                                        : sale->itemisedFrame();
        return nullptr;
    }
    // Expected path of the downloaded installer under the application directory.
    QString installer() const { return State().AppDir + QStringLiteral("/Update/setup-18.1.exe"); }

    sms_test::FakeGateway m_server;
    std::shared_ptr<sys::RecordingShell> m_shell;
    std::unique_ptr<TForm_Main> m_main;
};

} // namespace

TEST_F(ProgramExitForUpdate, AReadyInstallerAsksFirstAndAnUnsavedReceiptKeepsTheProgram)
{
    ReceiptFrameBase* frame = shownFrame();
    ASSERT_TRUE(frame);
    frame->Edit2->setFocus();
    QTest::keyClicks(frame->Edit2, QStringLiteral("No.1 Long Street"));

    // 在线升级, 是 to the offer, then `answer` to the question before the program closes.
    auto updateAnswering = [this](const QString& question, bool partial, sys::PromptButton answer) {
        // Each call queues its own answers, so the lambda can run several times in one test.
        m_prompter->expect(Offer, sys::Yes);
        // The question naming unsaved windows varies, so it is matched by containment.
        if (partial)
            m_prompter->expectContaining(question, answer);
        else
            m_prompter->expect(question, answer);
        m_main->N41Click();
        EXPECT_TRUE(m_prompter->allAnswered());
        // No keeps the window open and asks nothing of the shell; Yes closes the window and runs
        // the installer.
        EXPECT_EQ(m_main->isVisible(), answer == sys::No);
        EXPECT_EQ(m_shell->requests.isEmpty(), answer == sys::No);
    };
    const QString question = QStringLiteral("新版本已下载完成，安装前需要退出本程序。\n是否立即退出并安装新版本？");

    // The receipt being typed is named; 否 goes back to it.
    updateAnswering(QStringLiteral("单据录入"), true, sys::No);
    // The address typed before the update is still there after No.
    EXPECT_EQ(frame->Edit2->text(), QStringLiteral("No.1 Long Street"));
    // Save is still enabled, so the receipt is still unsaved.
    EXPECT_TRUE(frame->BitBtn1->isEnabled());

    // Nothing unsaved after 新单: the program still asks before it closes.
    frame->BitBtn4->click();
    // After 新单 the general exit question is asked and matched in full.
    updateAnswering(question, false, sys::No);
    updateAnswering(question, false, sys::Yes);
    // Exactly one run request is made, for the downloaded installer.
    EXPECT_EQ(m_shell->requests, QStringList{QStringLiteral("run:") + installer()});
}

TEST_F(ProgramExitForUpdate, AnInstallerNotStartedLeavesTheExitQuestionAndTheTypedReceipt)
{
    // 否 to the question before the installer, or 是 and an installer that does not start.
    const struct { const char* name; sys::PromptButton answer; bool starts; const char* message; } cases[] = {
        {"installer declined", sys::No, true, nullptr},
        {"installer does not start", sys::Yes, false, "无法启动新版本的安装程序！"},
    };
    // Both cases use the same main window, so the shell's requests are cleared and the shown frame
    // is fetched again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptFrameBase* frame = shownFrame();
        ASSERT_TRUE(frame);
        frame->BoxCompany->setFocus();
        frame->BoxCompany->setEditText(QStringLiteral("李四"));
        m_shell->requests.clear();
        // Decides whether the recording shell reports the installer as started.
        m_shell->programsStart = c.starts;

        // 帮助 → 在线升级, 是 to the new version, then the question that names the receipt.
        m_prompter->expect(Offer, sys::Yes);
        m_prompter->expectContaining(QStringLiteral("单据录入"), c.answer);
        if (c.message)
            m_prompter->expectContaining(QString::fromUtf8(c.message), sys::Ok);
        // Triggered through the action, as the menu would do, rather than by calling the slot.
        m_main->findChild<QAction*>(QStringLiteral("N41"))->trigger();
        EXPECT_TRUE(m_prompter->allAnswered());
        ASSERT_TRUE(m_main->isVisible());
        // UpdateStarted stays false, so the exit that follows is an ordinary one.
        EXPECT_FALSE(m_main->UpdateStarted);
        EXPECT_TRUE(QFile::exists(installer())); // the download may stay for the next try

        // 系统 → 退出系统 asks as before the update; 否 keeps the program and the receipt.
        m_prompter->expect(QStringLiteral("是否确定退出？"), sys::No);
        // N31 is the exit action.
        m_main->findChild<QAction*>(QStringLiteral("N31"))->trigger();
        EXPECT_TRUE(m_prompter->allAnswered());
        EXPECT_TRUE(m_main->isVisible());
        // LockTM is still running after the refused exit.
        EXPECT_TRUE(m_main->LockTM->isActive());
        EXPECT_EQ(frame->BoxCompany->currentText(), QStringLiteral("李四"));
        // The entry window is still reported as holding unsaved input.
        EXPECT_EQ(m_main->UnsavedWindowCaptions(), QStringList{QStringLiteral("单据录入")});
    }
}

TEST_F(ProgramExitForUpdate, UnsavedInputIsFoundInTheEntryAndInAnEditDialogOfAListWindow)
{
    // Needed before N36Click can open the student list window.
    RegisterMasterDataWindows();
    m_main->N36Click();
    QWidget* students = m_main->ActiveChild();
    ASSERT_TRUE(students);
    // Parented to the student list, so its unsaved input is reported under that window's caption.
    TForm_AA_Company_Edit1 dialog(students);
    dialog.show();
    QApplication::processEvents();
    // Opened but untouched, so nothing is unsaved yet.
    EXPECT_EQ(m_main->UnsavedWindowCaptions(), QStringList{});

    QTest::keyClicks(dialog.Edit1, QStringLiteral("Wang"));
    ReceiptFrameBase* frame = shownFrame();
    ASSERT_TRUE(frame);
    QTest::keyClicks(frame->Edit7, QStringLiteral("Li"));
    // The entry window is listed first, then the student list.
    EXPECT_EQ(m_main->UnsavedWindowCaptions(), (QStringList{QStringLiteral("单据录入"), QStringLiteral("学员资料")}));

    // Typing undone is nothing unsaved; an edit dialog told to close without asking holds none.
    frame->Edit7->clear();
    // Clearing the field drops the entry window from the list.
    EXPECT_EQ(m_main->UnsavedWindowCaptions(), QStringList{QStringLiteral("学员资料")});
    dialog.CloseWithoutAsking = true;
    EXPECT_EQ(m_main->UnsavedWindowCaptions(), QStringList{});
}
