/*
 * Derives a restore's scratch and kept file names from the database path and settles a stopped
 * restore: whether the scratch file still exists tells if the switch happened, which decides
 * whether the kept file is deleted or given a free dated name.
 */
#include "RestoreLeftovers.h"

#include "DataFolder.h"
#include "platform/sys/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString BeforeRestoreEnd = QStringLiteral("_恢复前_data.bak");

} // namespace

QString RestoreScratchPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".restore");
}

QString RestoreKeptPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".restore-kept");
}

QString BeforeRestoreName(const QString& databasePath, const QDateTime& at)
{
    return FreeDatedName(QFileInfo(databasePath).absolutePath() + QLatin1Char('/'), BeforeRestoreEnd, at);
}

QString SettleRestoreLeftovers(const QString& databasePath)
{
    const QString scratch = RestoreScratchPath(databasePath);
    const QString kept = RestoreKeptPath(databasePath);
    // The switch renames the scratch file away, so while it is there the database is the old one.
    const bool switched = !QFileInfo::exists(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
    QFile::remove(scratch);
    // Not switched: the kept copy and any dated copy byte-equal to the live database add nothing,
    // so they go.
    if (!switched) {
        QFile::remove(kept);
        const QDir folder = QFileInfo(databasePath).absoluteDir();
        for (const QString& name : folder.entryList({QLatin1Char('*') + BeforeRestoreEnd}, QDir::Files))
            if (SameFileBytes(folder.filePath(name), databasePath))
                QFile::remove(folder.filePath(name));
        return {};
    }
    if (!QFileInfo::exists(kept))
        return {};
    const QString dated = BeforeRestoreName(databasePath, sys::now());
    // If the rename fails, the kept name is returned so the user still learns where the replaced
    // database lies.
    return QFile::rename(kept, dated) ? dated : kept;
}

QString RestoreSettledText(const QString& keptPath)
{
    return QStringLiteral("上次恢复数据库时程序中途停止，但数据库已换成所选的备份。\r\n被替换的数据库已保存为：%1")
        .arg(QDir::toNativeSeparators(keptPath));
}
