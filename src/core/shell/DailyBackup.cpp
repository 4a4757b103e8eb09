#include "DailyBackup.h"

#include "platform/db/Connection.h"
#include "platform/db/DbGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

QString DailyBackupPath(const QString& dataDir, const QDate& day)
{
    return dataDir + QStringLiteral("/自动备份数据/") + day.toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral("_data.bak");
}

namespace {

bool copyInto(sqlite3* source, const QString& path)
{
    sqlite3* target = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        ok = backup != nullptr;
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            ok = rc == SQLITE_DONE;
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
    }
    ok = sqlite3_close(target) == SQLITE_OK && ok;
    return ok;
}

} // namespace

bool BackupDatabaseTo(db::Connection& source, const QString& target)
{
    if (!source.isOpen())
        return false;
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        return false;
    const QString temporary = target + QStringLiteral(".part");
    QFile::remove(temporary);
    bool ok = false;
    {
        db::GateLock gate;
        ok = copyInto(source.handle(), temporary);
    }
    if (ok) {
        QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    }
    if (!ok)
        QFile::remove(temporary);
    return ok;
}
