#include "FullDiskSteps.h"

#include "TestSupport.h"

#include <cerrno>

namespace testing_support {

qint64 FullDiskSteps::freeBytes(const QString& folder)
{
    return reported >= 0 ? reported : sys::FileSteps::freeBytes(folder);
}

int FullDiskSteps::copy(const QString& from, const QString& to, Target target)
{
    if (++m_copies != cutShortCopy)
        return sys::FileSteps::copy(from, to, target);
    const QByteArray bytes = readBytes(from);
    writeBytes(to, bytes.left(bytes.size() / 2));
    return ENOSPC;
}

int FullDiskSteps::rename(const QString& from, const QString& to)
{
    return renameFails ? ENOSPC : sys::FileSteps::rename(from, to);
}

} // namespace testing_support
