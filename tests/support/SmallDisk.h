#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// A small file system (tmpfs) of about `bytes` mounted on `path` (made when missing) while
// the object lives. The mount is made in a mount namespace of the calling thread's own, so
// it is seen only here and goes with the process whatever becomes of the test. Where the
// machine refuses (no right to mount), nothing is mounted and refusal() says why.
class SmallDisk
{
public:
    SmallDisk(const QString& path, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }
    // Writes a filler file until the disk has no more than `leftBytes` free.
    bool fillLeaving(qint64 leftBytes);

private:
    QByteArray m_path;
    QString m_refusal;
};

} // namespace testing_support
