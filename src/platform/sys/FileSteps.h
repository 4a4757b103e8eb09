#pragma once

#include <QString>
#include <memory>

namespace sys {

// The file steps behind the database's copies and replacements: the journal guard at start,
// the copies kept before a rollback, backup, restore and compaction. Each step gives 0, or
// the system's error number (ENOSPC, EROFS ...) of what failed. Tests replace them to make a
// step fail or the disk full: they run as root, so permissions cannot.
class FileSteps
{
public:
    enum class Target
    {
        New,     // the copy's name must not be taken yet
        Replace  // an existing file of that name is overwritten
    };

    virtual ~FileSteps() = default;
    // Copies byte by byte through the system, which names a full disk as such, into a file
    // only the owner may read and write. What was written of a failed copy stays for the
    // caller to remove.
    virtual int copy(const QString& from, const QString& to, Target target = Target::New);
    // Renames, replacing `to` in one step.
    virtual int rename(const QString& from, const QString& to);
    // Writes what the system holds of a file, or of a folder's names, to the disk.
    virtual int sync(const QString& path);
    // 0 also when there was nothing to remove.
    virtual int remove(const QString& path);
    // Bytes this program may still write on the disk that holds `folder`; -1 when unknown.
    virtual qint64 freeBytes(const QString& folder);
};

FileSteps& fileSteps();
// nullptr puts the real steps back.
void setFileSteps(std::shared_ptr<FileSteps> steps);

} // namespace sys
