#include "MaintenanceFiles.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace {

std::shared_ptr<MaintenanceFiles>& installed()
{
    static std::shared_ptr<MaintenanceFiles> files;
    return files;
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

void ownerOnly(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

bool MaintenanceFiles::snapshot(db::Connection& source, const QString& target)
{
    if (!source.isOpen() || source.inTransaction())
        return false;
    if (QFile::exists(target)) {
        setLastError(EEXIST);
        return false;
    }
    try {
        db::Query q(source);
        q.execute(QStringLiteral("vacuum into ?"), {target});
    } catch (const db::DbError& e) {
        // SQLite finds a full disk itself; other failures carry the system's error.
        setLastError((e.code() & 0xff) == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(source.handle()));
        QFile::remove(target);
        return false;
    } catch (const std::exception&) {
        QFile::remove(target);
        return false;
    }
    ownerOnly(target);
    return true;
}

bool MaintenanceFiles::copy(const QString& from, const QString& to)
{
    std::error_code ec;
    const bool ok = std::filesystem::copy_file(fsPath(from), fsPath(to),
                                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ok && !ec)
        ownerOnly(to);
    else if (ec)
        setLastError(ec.value());
    return ok && !ec;
}

bool MaintenanceFiles::rename(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        setLastError(ec.value());
    return !ec;
}

bool MaintenanceFiles::remove(const QString& path)
{
    return !QFile::exists(path) || QFile::remove(path);
}

MaintenanceFiles& maintenanceFiles()
{
    if (!installed())
        installed() = std::make_shared<MaintenanceFiles>();
    return *installed();
}

void setMaintenanceFiles(std::shared_ptr<MaintenanceFiles> files)
{
    installed() = std::move(files);
}
