#include "DatabaseMaintenanceCommands.h"

#include "MainSmsHook.h"
#include "ProgramExit.h"
#include "TForm_Main.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/shell/DatabaseMaintenance.h"
#include "core/shell/ShellTexts.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Prompter.h"
#include "ui/InfoBox.h"
#include "ui/TForm_XT_MyHint.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString BackupFilter = QStringLiteral("备份文件 (*.bak *.BAK)");

bool administrator()
{
    if (State().isAdministrator())
        return true;
    ShowInfoBox(RightsRefusedText);
    return false;
}

bool confirm(const QString& question)
{
    return sys::prompter().message({sys::PromptIcon::None, QStringLiteral("提示"), question,
                                    sys::Ok | sys::Cancel, sys::Ok})
        == sys::Ok;
}

// The SMS sender keeps a connection of its own to the file; it must not hold the old file
// while the compaction replaces it, so it is stopped for the work and started again.
class SenderPause
{
public:
    explicit SenderPause(TForm_Main& main) : m_hook(main.smsHook())
    {
        if (m_hook)
            m_hook->stop();
    }
    ~SenderPause()
    {
        if (m_hook)
            m_hook->start();
    }
    SenderPause(const SenderPause&) = delete;
    SenderPause& operator=(const SenderPause&) = delete;

private:
    MainSmsHook* m_hook;
};

} // namespace

void ClearDatabaseCommand(TForm_Main&)
{
    if (!administrator() || !confirm(QStringLiteral("清空数据后将不能恢复，请谨慎操作，确定继续吗？")))
        return;
    ShowInfoBox(ClearDatabase(ShareDM1->ShareConn) ? QStringLiteral("清空数据成功！") : QStringLiteral("清空数据失败！"));
}

void BackupDatabaseCommand(TForm_Main&)
{
    if (!administrator())
        return;
    const QString path = sys::prompter().saveFileName(QStringLiteral("备份数据库"),
                                                      QDir(State().AppDir).filePath(ProposedBackupName(sys::today())),
                                                      BackupFilter);
    if (path.isEmpty())
        return;
    QString problem;
    switch (BackupDatabase(ShareDM1->ShareConn, path, &problem)) {
    case BackupOutcome::Done: ShowInfoBox(QStringLiteral("备份成功！")); break;
    case BackupOutcome::SourceDamaged: ShowInfoBox(DamagedDatabaseText(QStringLiteral("没有备份"), DatabasePath())); break;
    case BackupOutcome::LiveFile:
        ShowInfoBox(QStringLiteral("不能备份到正在使用的数据库文件上，请另选备份文件的位置或名称！"));
        break;
    case BackupOutcome::Failed: ShowInfoBox(BackupFailureText(QStringLiteral("备份失败！"), problem)); break;
    }
}

void RestoreDatabaseCommand(TForm_Main& main)
{
    if (!administrator()
        || !confirm(QStringLiteral("只能用于同一个版本的数据恢复，不同版本的数据不能恢复\n\n★★特别提醒：该功能不可用于数据升级★★\n\n"
                                   "数据更新将会覆盖现有所有数据，确定继续吗？")))
        return;
    const QString path = sys::prompter().openFileName(QStringLiteral("恢复数据库"), State().AppDir, BackupFilter);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Every other connection is closed first; a restore that fails leaves the program
    // running, so the sender is started again then.
    RestoreResult result;
    {
        WaitHint wait(QStringLiteral("正在恢复数据，请稍候......"));
        MainSmsHook* hook = main.smsHook();
        if (hook)
            hook->stop();
        result = RestoreDatabase(ShareDM1->ShareConn, path);
        if (result.outcome != RestoreOutcome::Restored && hook)
            hook->start();
    }
    if (result.outcome == RestoreOutcome::NotABackup) {
        ShowInfoBox(QStringLiteral("所选文件不是有效的备份文件！")
                    + (result.refusalReason.isEmpty() ? QString() : ReasonText(result.refusalReason)));
        return;
    }
    if (result.outcome == RestoreOutcome::Failed) {
        // Trying again as it is cannot help a full disk: the text says what to free.
        ShowInfoBox(result.noRoom ? DiskFullText(QStringLiteral("恢复过程中出现异常！"), *result.noRoom)
                                  : QStringLiteral("恢复过程中出现异常！请退出系统再试一次。"));
        return;
    }
    ShowInfoBox(QStringLiteral("恢复成功！系统将退出，请重新打开系统！\r\n被替换的数据库已保存为：")
                + QDir::toNativeSeparators(result.replacedKeptAs));
    TerminateProgram();
}

QString CompactDatabaseFile(TForm_Main& main)
{
    SenderPause pause(main);
    std::optional<DiskRoom> noRoom;
    if (::CompactDatabaseFile(ShareDM1->ShareConn, &noRoom))
        return QStringLiteral("压缩成功！");
    return noRoom ? DiskFullText(QStringLiteral("压缩失败！"), *noRoom) : QStringLiteral("压缩失败！");
}

void CompactDatabaseCommand(TForm_Main& main)
{
    QString result;
    {
        WaitHint wait(QStringLiteral("正在压缩数据，请稍候......"));
        result = CompactDatabaseFile(main);
    }
    ShowInfoBox(result);
}

void RepairDatabaseCommand(TForm_Main& main)
{
    if (!administrator() || !confirm(QStringLiteral("确定要修复数据库吗？")))
        return;
    bool repaired = false;
    {
        WaitHint wait(QStringLiteral("正在修复数据，请稍候......"));
        SenderPause pause(main);
        repaired = RepairDatabase(ShareDM1->ShareConn);
    }
    ShowInfoBox(repaired ? QStringLiteral("修复成功！") : QStringLiteral("修复失败！"));
}
