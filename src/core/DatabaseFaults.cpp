#include "DatabaseFaults.h"

#include "DatabaseChecks.h"
#include "DiskRoomText.h"
#include "ErrorLog.h"
#include "ProgramState.h"
#include "ShareDM.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

DatabaseFaultError::DatabaseFaultError(DatabaseFault fault, const QString& path, const QString& detail, int code,
                                       const QString& reason)
    : db::DbError(DatabaseFaultText(fault, path) + (reason.isEmpty() ? QString() : ReasonText(reason)), code),
      m_fault(fault), m_detail(detail)
{
}

DatabaseFaultError::DatabaseFaultError(OwnText, DatabaseFault fault, const QString& text, const QString& detail,
                                       int code)
    : db::DbError(text, code), m_fault(fault), m_detail(detail)
{
}

DatabaseFaultError DatabaseFaultError::withText(DatabaseFault fault, const QString& text, const QString& detail,
                                                int code)
{
    return DatabaseFaultError(OwnText{}, fault, text, detail, code);
}

QString DatabaseFaultText(DatabaseFault fault, const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (fault) {
    case DatabaseFault::Missing:
        return QStringLiteral("找不到数据库文件：%1\r\n请确认数据文件夹正确；数据文件丢失时，请把最近的备份文件"
                              "复制到该位置并改名为 %2，再启动本软件。")
            .arg(name, DatabaseFileName);
    case DatabaseFault::Unresolvable:
        return QStringLiteral("数据库文件的路径无法解析：%1\r\n它是一个循环的链接，或链接指向的位置不存在、无法访问。"
                              "请检查数据文件夹中的链接（或让它指向真正的数据库文件），再启动本软件。")
            .arg(name);
    case DatabaseFault::Damaged:
        return QStringLiteral("数据库文件已损坏，无法使用：%1\r\n请退出本软件，用最近的备份文件（如“自动备份数据”"
                              "文件夹中的 .bak 文件）替换它并改名为 %2，再启动本软件。")
            .arg(name, DatabaseFileName);
    case DatabaseFault::ReadOnly:
        return QStringLiteral("数据文件夹只读，无法保存数据：%1\r\n请取消数据文件夹和数据库文件的只读属性"
                              "（给予写入权限），再启动本软件。")
            .arg(name);
    case DatabaseFault::Locked:
        return QStringLiteral("数据库正被其他程序使用，暂时无法读写：%1\r\n请关闭正在使用该文件的其他程序后重试。")
            .arg(name);
    case DatabaseFault::DiskFull:
        return QStringLiteral("磁盘空间不足，无法保存数据：%1\r\n请清理磁盘空间后重试。").arg(name);
    case DatabaseFault::Unusable:
        break;
    }
    return QStringLiteral("无法读写数据库文件：%1\r\n请检查磁盘和数据文件夹后，再启动本软件。").arg(name);
}

QString ReasonText(const QString& reason)
{
    return QStringLiteral("\r\n原因：") + reason + QStringLiteral("。");
}

QString DamagedDatabaseText(const QString& outcome, const QString& path)
{
    return QStringLiteral("数据库文件已损坏，%1：%2\r\n请用 系统 → 修复数据库 修复它；修复不成功时，"
                          "请用 系统 → 恢复数据库 恢复最近的备份。")
        .arg(outcome, QDir::toNativeSeparators(path));
}

namespace {

// A save needs little room; how much exactly SQLite does not say.
DiskRoom roomForASave()
{
    return MeasureDiskRoom(QFileInfo(DatabasePath()).absolutePath(), SmallChangeRoom);
}

} // namespace

QString SaveFailureMessage(const std::exception& error, const QString& plain)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    const std::optional<DatabaseFault> fault = dbError ? FaultOfError(*dbError) : std::nullopt;
    if (fault == DatabaseFault::Damaged)
        return DamagedDatabaseText(QStringLiteral("保存失败"), DatabasePath());
    if (fault == DatabaseFault::DiskFull)
        return DiskFullText(plain, roomForASave());
    return plain;
}

QString FailedSaveMessage(const QString& plain)
{
    if (!ShareDM1)
        return plain;
    bool damaged = false;
    try {
        damaged = !QuickCheckProblems(ShareDM1->ShareConn).isEmpty();
    } catch (const db::DbError& e) {
        damaged = FaultOfError(e) == DatabaseFault::Damaged;
    }
    if (damaged)
        return DamagedDatabaseText(QStringLiteral("保存失败"), DatabasePath());
    // The routine kept its error to itself: a disk without room for a small change is why.
    const DiskRoom room = roomForASave();
    return room.isShort() ? DiskFullText(plain, room) : plain;
}

std::optional<DatabaseFault> FaultOfError(const db::DbError& error)
{
    if (const auto* fault = dynamic_cast<const DatabaseFaultError*>(&error))
        return fault->fault();
    switch (error.code() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DatabaseFault::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DatabaseFault::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseFault::Locked;
    case SQLITE_FULL:
        return DatabaseFault::DiskFull;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return DatabaseFault::Unusable;
    default:
        return std::nullopt;
    }
}

namespace {

bool writeBitsCleared(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0222) == 0;
#else
    return !QFileInfo(path).isWritable();
#endif
}

bool readOnly(const QString& folder, const QString& file)
{
#ifdef Q_OS_UNIX
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return true;
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0
        || ::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return true;
#endif
    // The journal is made beside the file, so the folder must be writable too.
    return writeBitsCleared(folder) || writeBitsCleared(file);
}

// Empty when the header is that of a whole SQLite file, else what is wrong with it.
QString headerProblem(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read: ") + f.errorString();
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("no SQLite header");
    quint32 pageSize = DatabaseHeaderNumber(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("bad page size %1").arg(pageSize);
    // A save cut off by a crash may leave the file shorter than its header says; SQLite
    // puts it right from the journal beside it, so only a file without one is cut short.
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0)
        return {};
    // The page count is valid when the change counter agrees with the version stamp.
    const quint32 pages = DatabaseHeaderNumber(header, 28, 4);
    const bool pagesValid = DatabaseHeaderNumber(header, 24, 4) == DatabaseHeaderNumber(header, 92, 4);
    if (pages > 0 && pagesValid && size < qint64(pages) * pageSize)
        return QStringLiteral("file has %1 bytes, header says %2 pages of %3").arg(size).arg(pages).arg(pageSize);
    return {};
}

// Why the path leads nowhere although something stands at it: a link loop, a link to
// nothing, a part of the path that cannot be searched. Empty when it resolves or is simply
// missing.
QString unresolvedPath(const QString& path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) == 0)
        return {};
    const int error = errno;
    if (error == ENOENT && ::lstat(name.constData(), &st) == 0)
        return QStringLiteral("a link to nothing");
    if (error == ENOENT || error == ENOTDIR)
        return {};
    return QString::fromLocal8Bit(std::strerror(error));
#else
    const QFileInfo info(path);
    return info.isSymLink() && !info.exists() ? QStringLiteral("a link that does not resolve") : QString();
#endif
}

} // namespace

std::optional<DatabaseFaultError> DatabaseFileFaultBeforeOpen(const QString& path)
{
    if (const QString broken = unresolvedPath(path); !broken.isEmpty())
        return DatabaseFaultError(DatabaseFault::Unresolvable, path, broken);
    const QFileInfo info(path);
    if (!info.exists())
        return DatabaseFaultError(DatabaseFault::Missing, path, QStringLiteral("no such file"));
    if (!info.isFile())
        return DatabaseFaultError(DatabaseFault::Unusable, path, QStringLiteral("not a regular file"));
    if (readOnly(info.absolutePath(), path))
        return DatabaseFaultError(DatabaseFault::ReadOnly, path, QStringLiteral("folder or file not writable"));
    if (info.size() == 0)
        return DatabaseFaultError(DatabaseFault::Damaged, path, QStringLiteral("empty file"), SQLITE_NOTADB);
    const QString problem = headerProblem(path, info.size());
    if (!problem.isEmpty())
        return DatabaseFaultError(DatabaseFault::Damaged, path, problem, SQLITE_NOTADB);
    return std::nullopt;
}

void LogDatabaseError(int code, const QString& detail)
{
    AppendErrorLog(QStringLiteral("[") + text::dateTimeText(sys::now()) + QStringLiteral("]\t错误代码：")
                   + QString::number(code) + QStringLiteral("\t错误信息：") + detail + QStringLiteral("\r\n"));
}
