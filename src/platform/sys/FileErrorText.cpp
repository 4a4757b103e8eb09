/*
 * Turns an errno value into a Chinese message for the user; quota and no-space errors share the
 * disk-full words through isDiskFull.
 */
#include "FileErrorText.h"

#include <cerrno>

namespace sys {

QString fileErrorText(int errorNumber)
{
    // Checked before the switch, so EDQUOT, which has no case of its own, still gets the disk-full
    // words.
    if (isDiskFull(errorNumber))
        return QStringLiteral("磁盘空间不足");
    switch (errorNumber) {
    case 0: return {};
    case EROFS: return QStringLiteral("磁盘是只读的");
    case EACCES:
    case EPERM: return QStringLiteral("没有写入权限（文件夹或文件是只读的）");
    case ENOENT: return QStringLiteral("文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR: return QStringLiteral("该位置已有同名的文件夹");
    case EEXIST: return QStringLiteral("该位置已有同名的文件");
    case EIO: return QStringLiteral("磁盘读写出错");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case EBUSY: return QStringLiteral("文件正被其他程序使用");
    default: break;
    }
    // Any other number is shown as a code.
    return QStringLiteral("系统错误（错误代码 %1）").arg(errorNumber);
}

bool isDiskFull(int errorNumber)
{
#ifdef EDQUOT
    // EDQUOT is used only where the platform defines it.
    if (errorNumber == EDQUOT)
        return true;
#endif
    return errorNumber == ENOSPC;
}

} // namespace sys
