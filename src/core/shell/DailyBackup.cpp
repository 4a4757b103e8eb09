#include "DailyBackup.h"

#include <QDir>
#include <QFileInfo>

QString DailyBackupPath(const QString& dataDir, const QDate& day)
{
    return dataDir + QStringLiteral("/自动备份数据/") + day.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("_data.bak");
}

BackupOutcome BackupDatabaseTo(db::Connection& source, const QString& target)
{
    if (!QFileInfo(target).absoluteDir().exists())
        return BackupOutcome::Failed;
    return BackupDatabase(source, target);
}
