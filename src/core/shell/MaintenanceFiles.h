#pragma once

#include <QString>
#include <memory>

namespace db { class Connection; }

// The database step of the maintenance commands beside their file steps (sys::fileSteps()):
// the copy of the open database that backup and compaction make. Tests replace it to make
// that copy fail as a full or read-only disk does (they run as root, so permissions cannot).
class MaintenanceFiles
{
public:
    virtual ~MaintenanceFiles() = default;
    // A consistent copy of the open database into a new file (VACUUM INTO); the caller holds
    // the database gate. 0, else the system's error number of what failed (ENOSPC for a full
    // disk), or -1 when the system gave none; a failed copy is removed with its journal.
    virtual int snapshot(db::Connection& source, const QString& target);
};

MaintenanceFiles& maintenanceFiles();
// nullptr puts the real step back.
void setMaintenanceFiles(std::shared_ptr<MaintenanceFiles> files);
