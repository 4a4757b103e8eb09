#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace sys {

SingleInstance::SingleInstance(const QString& title, const QString& folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(title + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Held for the whole run: never let it go stale by age.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    if (m_lock->tryLock(0))
        return true;
    // A lock left by a dead process is removed and taken over.
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
}

} // namespace sys
