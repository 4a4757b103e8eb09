#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace sys {

// Keeps a second copy of the program from running: a lock file named after the title in
// the runtime folder. The lock of a killed process is found stale and taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString& title, const QString& folder = {});
    // False when another live process holds the lock.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace sys
