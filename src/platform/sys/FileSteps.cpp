/*
 * Performs the database's file steps, using system calls on Unix and Qt or the standard library
 * elsewhere. Every step returns 0 or an errno value instead of throwing. fileSteps() returns the
 * installed instance and creates the real one on first use; setFileSteps(nullptr) clears it, so
 * the next call creates a real one again.
 */
#include "FileSteps.h"

#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sys {

namespace {

std::shared_ptr<FileSteps>& installed()
{
    static std::shared_ptr<FileSteps> steps;
    return steps;
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

#ifdef Q_OS_UNIX
// Retries after EINTR and after short writes, and returns the errno of the first other failure.
int writeAll(int out, const char* data, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::write(out, data + done, size - done);
        if (wrote < 0 && errno != EINTR)
            return errno;
        if (wrote > 0)
            done += size_t(wrote);
    }
    return 0;
}

int copyContent(int in, int out)
{
    // Copies in 1 MiB pieces; a read of 0 means end of input and gives success.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        if (const int error = writeAll(out, buffer.data(), size_t(got)))
            return error;
    }
}
#endif

} // namespace

int FileSteps::copy(const QString& from, const QString& to, Target target)
{
#ifdef Q_OS_UNIX
    // A library copy that falls back from one way of copying to another may report a full
    // disk as a plain I/O error, so the bytes go through read and write.
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // New fails with EEXIST when the name is taken; Replace truncates the existing file.
    const int create = target == Target::New ? O_EXCL : O_TRUNC;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | create, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // A replaced file may have been readable by others.
    int error = ::fchmod(out, 0600) == 0 ? 0 : errno;
    if (!error)
        error = copyContent(in, out);
    ::close(in);
    // An error on closing is reported only if the copy itself succeeded, since write errors may
    // first show at close.
    if (::close(out) != 0 && !error)
        error = errno;
    return error;
#else
    // Without Unix calls, a replaced file is removed first, and any copy failure is reported as
    // EIO.
    if (target == Target::Replace)
        QFile::remove(to);
    if (!QFile::copy(from, to))
        return EIO;
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return 0;
#endif
}

int FileSteps::rename(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    // Gives 0 on success, otherwise the error code the library reported.
    return ec.value();
}

int FileSteps::sync(const QString& path)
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

int FileSteps::remove(const QString& path)
{
    // A file that is already missing counts as removed.
    if (std::remove(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

qint64 FileSteps::freeBytes(const QString& folder)
{
    const QStorageInfo storage(folder);
    // Gives -1 when the storage is invalid or not ready.
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

FileSteps& fileSteps()
{
    if (!installed())
        installed() = std::make_shared<FileSteps>();
    return *installed();
}

void setFileSteps(std::shared_ptr<FileSteps> steps)
{
    installed() = std::move(steps);
}

} // namespace sys
