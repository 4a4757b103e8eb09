#include "MaintenanceFiles.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sys/FileSteps.h"

#include <QFile>
#include <cerrno>
#include <sqlite3.h>

namespace {

std::shared_ptr<MaintenanceFiles>& installed()
{
    static std::shared_ptr<MaintenanceFiles> files;
    return files;
}

} // namespace

int MaintenanceFiles::snapshot(db::Connection& source, const QString& target)
{
    if (!source.isOpen() || source.inTransaction())
        return -1;
    if (QFile::exists(target))
        return EEXIST;
    int error = 0;
    try {
        db::Query q(source);
        q.execute(QStringLiteral("vacuum into ?"), {target});
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return 0;
    } catch (const db::DbError& e) {
        // SQLite finds a full disk itself; other failures carry the system's error.
        error = (e.code() & 0xff) == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(source.handle());
    } catch (const std::exception&) {
    }
    sys::FileSteps& steps = sys::fileSteps();
    steps.remove(target + QStringLiteral("-journal"));
    steps.remove(target);
    return error ? error : -1;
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
