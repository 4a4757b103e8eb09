#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace testing_support {

namespace {

QString systemError(const char* step)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(step), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

SmallDisk::SmallDisk(const QString& path, qint64 bytes) : m_path(QFile::encodeName(path))
{
    QDir().mkpath(path);
    const QByteArray options = "size=" + QByteArray::number((bytes + 4095) / 4096 * 4096) + ",mode=0700";
    if (::unshare(CLONE_NEWNS) != 0)
        m_refusal = systemError("unshare(CLONE_NEWNS)");
    // Mounts made here must not travel back to the namespace this one was copied from.
    else if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        m_refusal = systemError("mount --make-rprivate /");
    else if (::mount("tmpfs", m_path.constData(), "tmpfs", 0, options.constData()) != 0)
        m_refusal = systemError("mount -t tmpfs");
}

SmallDisk::~SmallDisk()
{
    if (mounted())
        ::umount2(m_path.constData(), MNT_DETACH);
}

bool SmallDisk::fillLeaving(qint64 leftBytes)
{
    const QString folder = QFile::decodeName(m_path);
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::Append))
        return false;
    const QByteArray block(4096, 'f');
    while (QStorageInfo(folder).bytesAvailable() > leftBytes) {
        if (filler.write(block) != block.size() || !filler.flush())
            break;
    }
    filler.close();
    return QStorageInfo(folder).bytesAvailable() <= leftBytes;
}

} // namespace testing_support
