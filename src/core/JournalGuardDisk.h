#pragma once

#include <QString>
#include <memory>

// The disk steps of the journal guard at start: how much room the data folder's disk has,
// and the copies it makes there. Tests replace them to make the disk full.
class JournalGuardDisk
{
public:
    virtual ~JournalGuardDisk() = default;
    // Bytes this program may still write on the disk that holds `folder`; -1 when unknown.
    virtual qint64 freeBytes(const QString& folder);
    // Copies `from` to `to`, a name not taken yet. 0, or the system's error number (ENOSPC ...)
    // of the failed step; what was written then stays for the caller to remove.
    virtual int copy(const QString& from, const QString& to);
};

JournalGuardDisk& journalGuardDisk();
// nullptr puts the real disk steps back.
void setJournalGuardDisk(std::shared_ptr<JournalGuardDisk> disk);

// Writes what the system holds of a file, or of a folder's names, to the disk. 0, or the
// system's error number.
int SyncToDisk(const QString& path);
