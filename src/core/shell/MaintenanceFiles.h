#pragma once

#include <QString>
#include <memory>

namespace db { class Connection; }

// The file steps of the database maintenance commands. Tests replace them to make one step
// fail (they run as root, so permissions cannot).
class MaintenanceFiles
{
public:
    virtual ~MaintenanceFiles() = default;
    // A consistent copy of the open database into a new file (VACUUM INTO); the caller holds
    // the database gate.
    virtual bool snapshot(db::Connection& source, const QString& target);
    // Copies a file that no connection writes, replacing the target.
    virtual bool copy(const QString& from, const QString& to);
    // Renames, replacing the target in one step.
    virtual bool rename(const QString& from, const QString& to);
    // True also when there was nothing to remove.
    virtual bool remove(const QString& path);

    // Why the last failed step failed, as an errno value (ENOSPC, EROFS ...); 0 when it did
    // not say. The steps set it on failure, a caller clears it before its steps.
    int lastError() const { return m_lastError; }
    void setLastError(int error) { m_lastError = error; }

private:
    int m_lastError = 0;
};

MaintenanceFiles& maintenanceFiles();
// nullptr puts the real file steps back.
void setMaintenanceFiles(std::shared_ptr<MaintenanceFiles> files);
