#include "JournalGuardDisk.h"

#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

std::shared_ptr<JournalGuardDisk>& installed()
{
    static std::shared_ptr<JournalGuardDisk> disk;
    return disk;
}

} // namespace

qint64 JournalGuardDisk::freeBytes(const QString& folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

int JournalGuardDisk::copy(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    // Byte by byte through the system, which names a full disk as such (a library copy that
    // falls back from one way of copying to another may report it as a plain I/O error).
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && !error;) {
            const ssize_t wrote = ::write(out, buffer.data() + done, size_t(got - done));
            if (wrote < 0 && errno != EINTR)
                error = errno;
            else if (wrote > 0)
                done += wrote;
        }
        if (error)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && !error)
        error = errno;
    return error;
#else
    return QFile::copy(from, to) ? 0 : EIO;
#endif
}

JournalGuardDisk& journalGuardDisk()
{
    if (!installed())
        installed() = std::make_shared<JournalGuardDisk>();
    return *installed();
}

void setJournalGuardDisk(std::shared_ptr<JournalGuardDisk> disk)
{
    installed() = std::move(disk);
}

int SyncToDisk(const QString& path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
#else
    Q_UNUSED(path);
    return 0;
#endif
}
