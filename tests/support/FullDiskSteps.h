#pragma once

#include "platform/sys/FileSteps.h"

namespace testing_support {

// The file steps of a disk without room: it may report a free room of its own, cut one copy
// short (half its bytes written, then ENOSPC) or refuse every rename with ENOSPC. Otherwise
// the real steps.
class FullDiskSteps : public sys::FileSteps
{
public:
    qint64 reported = -1; // -1: the real free room
    int cutShortCopy = 0; // 1 the first copy, 2 the second ... 0 none
    bool renameFails = false;

    qint64 freeBytes(const QString& folder) override;
    int copy(const QString& from, const QString& to, Target target) override;
    int rename(const QString& from, const QString& to) override;

private:
    int m_copies = 0;
};

} // namespace testing_support
