/*
 * Builds the dated path of the exit backup and makes the backup through BackupDatabase. It then
 * turns the outcome into the text shown to the user, or empty text.
 */
#include "DailyBackup.h"

#include "core/DatabaseFaults.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>

QString DailyBackupPath(const QString& dataDir, const QDate& day)
{
    return dataDir + QStringLiteral("/自动备份数据/") + day.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("_data.bak");
}

QString MakeDailyBackup(db::Connection& source, const QString& dataDir, const QDate& day)
{
    const QString target = DailyBackupPath(dataDir, day);
    // A missing folder means the exit backup is not set up, so nothing is written and nothing is
    // reported.
    if (!QFileInfo(target).absoluteDir().exists())
        return {};
    QString problem;
    switch (BackupDatabase(source, target, &problem)) {
    case BackupOutcome::Done: return {};
    case BackupOutcome::SourceDamaged: return DamagedDatabaseText(QStringLiteral("本次退出没有做自动备份"), source.path());
    // A target that is the live file leaves problem empty, so the message gives only the heading
    // and the target path.
    case BackupOutcome::LiveFile:
    case BackupOutcome::Failed: break;
    }
    return BackupFailureText(QStringLiteral("本次退出的自动备份失败！"), problem, target);
}
