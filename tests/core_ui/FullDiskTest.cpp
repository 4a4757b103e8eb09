#include "../ui/ShellTestSupport.h"

#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/DatabaseMaintenance.h"
#include "core/shell/MaintenanceFiles.h"
#include "core/ui/DatabaseMaintenanceCommands.h"
#include "core/ui/TForm_Main.h"
#include "platform/sys/FileSteps.h"
#include "support/FullDiskSteps.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

namespace {

constexpr qint64 MB = 1024 * 1024;

// The data folder's disk as the file steps and the copies of the open database see it: it
// may report a free room of its own, and a full disk may cut a copy short (half its bytes
// written; a database copy leaves its journal too) or refuse a rename.
class FullDisk : public testing_support::FullDiskSteps, public MaintenanceFiles
{
public:
    bool snapshotCutShort = false;
    int snapshot(db::Connection& source, const QString& target) override
    {
        if (!snapshotCutShort)
            return MaintenanceFiles::snapshot(source, target);
        testing_support::writeBytes(target, QByteArray("SQLite format 3\0cut short", 25));
        testing_support::writeBytes(target + QStringLiteral("-journal"), "journal of the copy");
        return ENOSPC;
    }
};

// The lines a command that found the disk full adds under its own first words. `left` is
// the free room, shown only when the disk is short of the need.
QString fullDiskText(const QString& heading, const QString& dataFolder, qint64 needed, qint64 left = -1)
{
    return heading + QStringLiteral("\r\n磁盘空间不足，需要约 %1 MB 的空余空间").arg((needed + MB - 1) / MB)
           + (left >= 0 ? QStringLiteral("，现在只剩 %1 MB").arg(left / MB) : QString())
           + QStringLiteral("。\r\n数据文件夹：") + QDir::toNativeSeparators(dataFolder)
           + QStringLiteral("\r\n请清理这个文件夹所在的磁盘，腾出空间后再试。数据库文件没有改动。");
}

const QString RestoreQuestion = QStringLiteral(
    "只能用于同一个版本的数据恢复，不同版本的数据不能恢复\n\n★★特别提醒：该功能不可用于数据升级★★\n\n"
    "数据更新将会覆盖现有所有数据，确定继续吗？");
const QString RestoreFailed = QStringLiteral("恢复过程中出现异常！");
const QString CompactFailed = QStringLiteral("压缩失败！");

struct DiskCase
{
    const char* name;
    qint64 reported;
    int cutShortCopy;
    bool renameFails;
    bool snapshotCutShort = false;
};

class FullDiskCommands : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        RunSchemaUpgrade();
        loginAsAdministrator();
        disk = std::make_shared<FullDisk>();
        sys::setFileSteps(disk);
        setMaintenanceFiles(disk);
        ASSERT_EQ(BackupDatabase(ShareDM1->ShareConn, backups.file(QStringLiteral("b.bak"))), BackupOutcome::Done);
        ShareDM1->ShareConn.execute(QStringLiteral("insert into aa_unit(unitid,name) values(1,'个')"));
        main = std::make_unique<TForm_Main>();
    }
    void TearDown() override
    {
        main.reset();
        sys::setFileSteps(nullptr);
        setMaintenanceFiles(nullptr);
        ShellTest::TearDown();
    }
    QString dataFolder() const { return State().AppDir; }
    QString db() const { return DatabasePath(); }
    QString backup() const { return backups.file(QStringLiteral("b.bak")); }
    QStringList everythingIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Moves the data folder onto a small disk of its own with `spare` bytes beside the
    // database; false (and a skip) where the machine refuses the mount.
    bool dataFolderOnASmallDisk(qint64 spare)
    {
        const QString small = folder.file(QStringLiteral("small"));
        smallDisk = std::make_unique<testing_support::SmallDisk>(small, QFileInfo(db()).size() + spare);
        if (!smallDisk->mounted())
            return false;
        main.reset();
        DisconnectDatabase();
        EXPECT_TRUE(QFile::copy(db(), small + QStringLiteral("/") + QFileInfo(db()).fileName()));
        State().AppDir = small;
        ConnectDatabase();
        main = std::make_unique<TForm_Main>();
        return true;
    }
    void restore(const QString& message)
    {
        prompts->expect(RestoreQuestion, sys::Ok);
        prompts->expectOpenFile(backup());
        prompts->expect(message);
        RestoreDatabaseCommand(*main);
    }
    void compact(const QString& message)
    {
        prompts->expect(message);
        CompactDatabaseCommand(*main);
    }
    // The database file byte for byte, the data folder name for name, and the connection
    // open on the unchanged rows.
    void expectNothingChanged(const QByteArray& bytes, const QStringList& files)
    {
        EXPECT_TRUE(ShareDM1->ShareConn.isOpen());
        EXPECT_EQ(countRows(QStringLiteral("aa_unit")), 1);
        EXPECT_TRUE(testing_support::readBytes(db()) == bytes) << "the database file changed";
        EXPECT_EQ(everythingIn(dataFolder()).join(QLatin1Char(' ')).toStdString(), files.join(QLatin1Char(' ')).toStdString());
        EXPECT_TRUE(terminations.isEmpty());
    }
    // Runs a command, which tells `message`, on the disk a case describes.
    void onFullDisk(const DiskCase& c, const std::function<void(const QString& message)>& command,
                    const QString& heading, qint64 needed)
    {
        SCOPED_TRACE(c.name);
        *disk = FullDisk();
        disk->reported = c.reported;
        disk->cutShortCopy = c.cutShortCopy;
        disk->renameFails = c.renameFails;
        disk->snapshotCutShort = c.snapshotCutShort;
        const QByteArray bytes = testing_support::readBytes(db());
        const QStringList files = everythingIn(dataFolder());
        command(fullDiskText(heading, dataFolder(), needed, c.reported));
        expectNothingChanged(bytes, files);
    }

    testing_support::TempFolder backups;
    std::shared_ptr<FullDisk> disk;
    std::unique_ptr<TForm_Main> main;
    std::unique_ptr<testing_support::SmallDisk> smallDisk;
};

} // namespace

// A restore needs room for the backup's copy and for a kept copy of the live file (and a
// little for what it writes into the copy); without it the restore says so and that
// retrying as it is cannot help, whether the free room is known beforehand or a copy or the
// switch runs out of it.
TEST_F(FullDiskCommands, ARestoreWithoutRoomTellsTheFullDiskAndChangesNothing)
{
    const qint64 needed = QFileInfo(backup()).size() + QFileInfo(db()).size() + MB;
    for (const DiskCase& c : {DiskCase{"too little free room", MB, 0, false},
                              DiskCase{"the backup's copy cut short", -1, 1, false},
                              DiskCase{"the kept copy cut short", -1, 2, false},
                              DiskCase{"the switch refused", -1, 0, true}})
        onFullDisk(c, [this](const QString& message) { restore(message); }, RestoreFailed, needed);
}

// Compaction needs room for the compacted copy and the old file kept as "bak", each about
// the file's size.
TEST_F(FullDiskCommands, ACompactionWithoutRoomTellsTheFullDiskAndLeavesNothing)
{
    const qint64 needed = 2 * QFileInfo(db()).size() + MB;
    for (const DiskCase& c : {DiskCase{"too little free room", MB, 0, false},
                              DiskCase{"the compacted copy cut short", -1, 0, false, true},
                              DiskCase{"the kept old file cut short", -1, 1, false},
                              DiskCase{"the switch refused", -1, 0, true}})
        onFullDisk(c, [this](const QString& message) { compact(message); }, CompactFailed, needed);
    // The room is there again: the compaction runs.
    *disk = FullDisk();
    compact(QStringLiteral("压缩成功！"));
}

// The same on a real disk that is too small: the free room is measured before anything is
// written; and where the system's count of it misleads, the steps themselves run out of
// room (VACUUM INTO, the copy) and take back what they wrote.
TEST_F(FullDiskCommands, OnASmallDiskRestoreAndCompactionTellTheFullDiskAndLeaveNothing)
{
    if (!dataFolderOnASmallDisk(QFileInfo(db()).size() / 2))
        GTEST_SKIP() << "no small disk for the data folder: " << smallDisk->refusal().toStdString();
    const qint64 size = QFileInfo(db()).size();
    const qint64 free = QStorageInfo(dataFolder()).bytesAvailable();
    ASSERT_LT(free, size);
    for (const qint64 reported : {qint64(-1), qint64(1) << 40}) {
        SCOPED_TRACE(reported < 0 ? "free room measured" : "free room misreported");
        disk->reported = reported;
        const qint64 left = reported < 0 ? free : -1;
        const QByteArray bytes = testing_support::readBytes(db());
        const QStringList files = everythingIn(dataFolder());
        restore(fullDiskText(RestoreFailed, dataFolder(), QFileInfo(backup()).size() + size + MB, left));
        expectNothingChanged(bytes, files);
        compact(fullDiskText(CompactFailed, dataFolder(), 2 * size + MB, left));
        expectNothingChanged(bytes, files);
        EXPECT_EQ(QStorageInfo(dataFolder()).bytesAvailable(), free);
    }
}

// A save whose routine answers only "failed" names a full disk when the data folder has
// no room left for a small change.
TEST_F(FullDiskCommands, AFailedSaveOnADiskWithoutRoomTellsTheFullDisk)
{
    disk->reported = 100 << 10;
    EXPECT_EQ(FailedSaveMessage(QStringLiteral("保存失败！")).toStdString(),
              fullDiskText(QStringLiteral("保存失败！"), dataFolder(), MB, 100 << 10).toStdString());
    disk->reported = -1;
    EXPECT_EQ(FailedSaveMessage(QStringLiteral("保存失败！")).toStdString(), "保存失败！");
}
