/*
 * Checks that a failing backup disk ends with a message naming the cause and leaves no
 * half-written file beside the target, both for the daily backup made at exit and for a backup the
 * user asks for. One FailingDisk is installed both as the maintenance files and as the file steps,
 * so a single object decides whether the database copy or the rename fails. Each test sets the
 * disk's two error fields from DiskFaults before every round and then runs the command. The last
 * test uses the real steps and checks the reasons given for a missing folder and for a path that
 * runs through a plain file.
 */
#include "../ui/ShellTestSupport.h"

#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/DailyBackup.h"
#include "core/shell/DatabaseMaintenance.h"
#include "core/shell/MaintenanceFiles.h"
#include "core/ui/DatabaseMaintenanceCommands.h"
#include "core/ui/TForm_Main.h"
#include "platform/sys/FileSteps.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

// The disk of a backup folder that fails as a full or read-only one does, for the copy of
// the database and for the file steps. A copy cut short leaves what SQLite leaves, the
// temporary file and its journal, before the step fails.
class FailingDisk : public MaintenanceFiles, public sys::FileSteps
{
public:
    // Zero lets the real copy run. Any other value is returned as the copy's errno, after a
    // partial file and its journal have been left at the target.
    int snapshotError = 0;
    // Zero passes the rename to the real file steps. Any other value is returned as the rename's
    // error, and nothing is moved.
    int renameError = 0;
    int snapshot(db::Connection& source, const QString& target) override
    {
        if (snapshotError == 0)
            return MaintenanceFiles::snapshot(source, target);
        // The explicit length of 25 keeps the bytes after the embedded NUL, where a plain C string
        // would stop.
        testing_support::writeBytes(target, QByteArray("SQLite format 3\0cut short", 25));
        testing_support::writeBytes(target + QStringLiteral("-journal"), "journal of the copy");
        return snapshotError;
    }
    int rename(const QString& from, const QString& to) override
    {
        return renameError == 0 ? sys::FileSteps::rename(from, to) : renameError;
    }
};

class BackupFailure : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RunSchemaUpgrade();
        loginAsAdministrator();
        disk = std::make_shared<FailingDisk>();
        // The same object serves as the maintenance files and as the file steps, so one fault
        // setting covers both the copy and the rename.
        setMaintenanceFiles(disk);
        sys::setFileSteps(disk);
        // Creating the backup subfolder here means a missing folder is never the reason a case
        // fails. The only failure is the one the fault injects.
        QDir(folder.path()).mkdir(QStringLiteral("自动备份数据"));
    }
    void TearDown() override
    {
        // Both hooks are cleared before the base TearDown, so later tests get the real steps back.
        setMaintenanceFiles(nullptr);
        sys::setFileSteps(nullptr);
        ShellTest::TearDown();
    }
    // Files beside the backup that a backup may have left.
    QStringList leftovers(const QString& target) const
    {
        const QFileInfo info(target);
        // Lists only plain files in the target's folder whose names are the target's name followed
        // by a dot and more, such as a .part file. The target itself does not match.
        return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files);
    }

    std::shared_ptr<FailingDisk> disk;
};

// One fault case: which step fails, with which errno, and the reason text the message must then
// give.
struct DiskFault
{
    int snapshotError;
    int renameError;
    const char* reason;
};
// A full disk is tried both on the copy and on the rename and gives the same reason each time. A
// read-only disk on the rename and a permission error on the copy each give their own text.
const DiskFault DiskFaults[] = {{ENOSPC, 0, "磁盘空间不足"},
                                {0, ENOSPC, "磁盘空间不足"},
                                {0, EROFS, "磁盘是只读的"},
                                {EACCES, 0, "没有写入权限（文件夹或文件是只读的）"}};

} // namespace

TEST_F(BackupFailure, TheExitTellsWhyTheDailyBackupFailedAndLeavesNoPartBehind)
{
    const QString daily = DailyBackupPath(folder.path(), QDate(2017, 4, 12));
    // The day's backup already exists, so every round also checks that a failure leaves the
    // earlier file byte for byte.
    testing_support::writeBytes(daily, "earlier backup of the day");
    for (const DiskFault& fault : DiskFaults) {
        SCOPED_TRACE(fault.reason);
        disk->snapshotError = fault.snapshotError;
        disk->renameError = fault.renameError;
        // A new main window is made each round, because a successful exit hides the window.
        TForm_Main main;
        main.show();
        prompts->expect(QStringLiteral("是否确定退出？"), sys::Yes);
        prompts->expect(QStringLiteral("本次退出的自动备份失败！\n原因：") + QString::fromUtf8(fault.reason)
                        + QStringLiteral("\n备份文件：") + QDir::toNativeSeparators(daily));
        // The prompts are answered in the order set above: first the exit question, then the
        // failure message with the reason and the file path in native separators.
        main.N31Click();
        // The program still closes after a failed backup.
        EXPECT_FALSE(main.isVisible());
        EXPECT_TRUE(prompts->allAnswered());
        EXPECT_EQ(testing_support::readBytes(daily), QByteArray("earlier backup of the day"));
        EXPECT_EQ(leftovers(daily), QStringList());
    }
}

TEST_F(BackupFailure, TheManualBackupTellsWhyAndLeavesNoPartBehind)
{
    TForm_Main main;
    // Every round uses the same target, so each failed round must leave nothing behind for the
    // next to find.
    const QString target = folder.file(QStringLiteral("2017-04-12_data.bak"));
    for (const DiskFault& fault : DiskFaults) {
        SCOPED_TRACE(fault.reason);
        disk->snapshotError = fault.snapshotError;
        disk->renameError = fault.renameError;
        prompts->expectSaveFile(target);
        prompts->expect(QStringLiteral("备份失败！\n原因：") + QString::fromUtf8(fault.reason));
        BackupDatabaseCommand(main);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(leftovers(target), QStringList());
    }
}

// The reason comes from the real file steps too: SQLite cannot make the copy in a folder
// that is not there.
TEST_F(BackupFailure, AFolderThatIsNotThereIsNamedAsTheReason)
{
    const QString target = folder.file(QStringLiteral("gone/2017-04-12_data.bak"));
    QString problem;
    // BackupDatabase fills problem with the reason. The check below shows it does not create the
    // missing folder.
    EXPECT_EQ(BackupDatabase(ShareDM1->ShareConn, target, &problem), BackupOutcome::Failed);
    EXPECT_EQ(problem, QStringLiteral("文件夹不存在"));
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("gone"))).exists());

    // A path through a file is no folder.
    testing_support::writeBytes(folder.file(QStringLiteral("plain")), "x");
    EXPECT_EQ(BackupDatabase(ShareDM1->ShareConn, folder.file(QStringLiteral("plain/a.bak")), &problem),
              BackupOutcome::Failed);
    EXPECT_EQ(problem, QStringLiteral("路径中有一部分不是文件夹"));
}
