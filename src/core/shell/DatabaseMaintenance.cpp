#include "DatabaseMaintenance.h"

#include "MaintenanceFiles.h"
#include "core/CodeCounts.h"
#include "core/CodeMarks.h"
#include "core/DataFolder.h"
#include "core/DiskRoomText.h"
#include "core/DatabaseChecks.h"
#include "core/DatabaseFaults.h"
#include "core/ProgramColumns.h"
#include "core/RestoreLeftovers.h"
#include "core/SchemaUpgrade.h"
#include "core/SharedSql.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbGate.h"
#include "platform/db/Query.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSteps.h"
#include "platform/sys/FileErrorText.h"
#include "platform/text/DateText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

const QStringList ClearedTables = {
    QStringLiteral("aa_chargetype"), QStringLiteral("aa_company"), QStringLiteral("aa_goods"),
    QStringLiteral("aa_goodstype"),  QStringLiteral("aa_remark"),  QStringLiteral("aa_stuclass"),
    QStringLiteral("aa_unit"),       QStringLiteral("ss_sale"),    QStringLiteral("ss_saledetail"),
    QStringLiteral("xt_log")};

namespace {

QString dataFolderOf(const QString& databasePath)
{
    return QFileInfo(databasePath).absolutePath();
}

QString siblingPath(const QString& databasePath, const QString& name)
{
    return dataFolderOf(databasePath) + QLatin1Char('/') + name;
}

qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// The room a step that failed for a full disk needed, with what is free now.
void noteFullDisk(int error, const QString& folder, qint64 needed, std::optional<DiskRoom>* noRoom)
{
    if (noRoom && sys::isDiskFull(error))
        *noRoom = MeasureDiskRoom(folder, needed);
}

bool sameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_UNIX
    // Device and inode see through every link, hard or symbolic, and every spelling.
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    const QString target = QFileInfo(b).canonicalFilePath();
    return !target.isEmpty() && target == QFileInfo(a).canonicalFilePath();
}

// The path with every link and spelling resolved as far as the file system allows; a
// final link is followed also when what it names does not exist yet.
QString resolvedName(const QString& path)
{
    std::error_code ec;
    std::filesystem::path p(path.toStdU16String());
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec)
            break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
    return QString::fromStdU16String((ec ? p : resolved).lexically_normal().u16string());
}

// Whether a path names the live database file or a companion SQLite keeps beside it: a
// backup renamed over the first would cut the connection off its file, one written as the
// others is taken for SQLite's own and deleted at the next open.
bool isLiveDatabaseFile(const db::Connection& live, const QString& path)
{
    if (live.path().isEmpty() || path.isEmpty())
        return false;
    if (sameFile(live.path(), path))
        return true;
    // The companions rarely exist, so they are compared by their resolved names.
    const QString target = resolvedName(path);
    const QString database = resolvedName(live.path());
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (target == database + QLatin1String(suffix))
            return true;
    return false;
}

// Gives the incoming file the codes the live file has handed out, and the triggers and
// counts an outside tool may have taken from it. False when the incoming file cannot take them.
bool keepCodesTaken(db::Connection& live, const QString& incoming)
{
    const QList<CodeMark> taken = CodesTaken(live);
    try {
        db::Connection c;
        c.open(incoming, db::OpenMode::ReadWrite);
        db::Transaction tx(c);
        MendCodeCounts(c);
        KeepCodesTaken(c, taken);
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void reopen(db::Connection& live, const QString& path)
{
    try {
        live.open(path, db::OpenMode::ReadWrite);
    } catch (const std::exception&) {
    }
}

} // namespace

bool ClearDatabase(db::Connection& live)
{
    try {
        db::Transaction tx(live);
        db::Query q(live);
        for (const QString& table : ClearedTables)
            q.execute(QStringLiteral("delete from ") + table);
        q.execute(QStringLiteral("update g_config set colwidth=defaultwidth,colcaption=defaultcaption,colno=defaultcolno"));
        // Only the counters of the emptied tables start again: the kept tables (staff, SMS
        // history, phrases) would otherwise be handed keys they already use.
        db::Params names;
        QStringList marks;
        for (const QString& table : ClearedTables) {
            names << table;
            marks << QStringLiteral("?");
        }
        q.execute(QStringLiteral("delete from xt_tablekey where tablename in (") + marks.join(QLatin1Char(','))
                      + QLatin1Char(')'),
                  names);
        // The emptied tables' numbering may start again; staff codes stay taken.
        ForgetCodeMarks(live, ClearedTables);
        WriteOpLog(live, false, QStringLiteral("清空数据"), QString(), -1, 0);
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString ProposedBackupName(const QDate& day)
{
    return text::dateText(day) + QStringLiteral("_data.bak");
}

BackupOutcome BackupDatabase(db::Connection& live, const QString& target, QString* problem)
{
    if (!live.isOpen() || target.isEmpty())
        return BackupOutcome::Failed;
    if (isLiveDatabaseFile(live, target))
        return BackupOutcome::LiveFile;
    try {
        if (!QuickCheckProblems(live).isEmpty())
            return BackupOutcome::SourceDamaged;
    } catch (const db::DbError& e) {
        return FaultOfError(e) == DatabaseFault::Damaged ? BackupOutcome::SourceDamaged : BackupOutcome::Failed;
    }
    sys::FileSteps& steps = sys::fileSteps();
    const QString part = target + QStringLiteral(".part");
    // SQLite writes the copy with a journal beside it; a copy cut short leaves both.
    const QStringList partFiles = {part, part + QStringLiteral("-journal")};
    for (const QString& file : partFiles)
        steps.remove(file);
    int error = 0;
    {
        db::GateLock gate;
        error = maintenanceFiles().snapshot(live, part);
    }
    if (!error)
        error = steps.rename(part, target);
    if (!error)
        return BackupOutcome::Done;
    for (const QString& file : partFiles)
        steps.remove(file);
    if (problem)
        *problem = error > 0 ? sys::fileErrorText(error) : QString();
    return BackupOutcome::Failed;
}

QString BackupFailureText(const QString& heading, const QString& problem, const QString& target)
{
    QString text = heading;
    if (!problem.isEmpty())
        text += QStringLiteral("\n原因：") + problem;
    if (!target.isEmpty())
        text += QStringLiteral("\n备份文件：") + QDir::toNativeSeparators(target);
    return text;
}

QString DatabaseFileProblem(const QString& path)
{
    const QString damaged = QStringLiteral("文件已损坏或不完整");
    const QString unreadable = QStringLiteral("无法读取文件");
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("文件不存在");
    if (info.size() == 0)
        return QStringLiteral("文件是空的");
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return unreadable;
        if (!f.read(16).startsWith(QByteArrayLiteral("SQLite format 3\0")))
            return QStringLiteral("文件不是数据库文件");
    }
    if (const auto fault = DatabaseFileFaultBeforeOpen(path))
        return fault->fault() == DatabaseFault::Damaged ? damaged : unreadable;
    try {
        db::Connection c;
        c.open(path, db::OpenMode::ReadWrite);
        // A file without any table of ours is no backup of it, whatever version it carries.
        const QStringList missing = MissingProgramTables(c);
        if (missing.size() == ProgramTableNames().size())
            return QStringLiteral("文件中没有本软件的数据表");
        if (IsNewerSchema(c)) {
            db::Query q(c);
            q.open(QStringLiteral("pragma user_version"));
            return QStringLiteral("备份文件来自更新版本的软件（版本 %1），本软件只认 %2 及以下版本")
                .arg(db::Query::toText(q.value(0)))
                .arg(SchemaVersion);
        }
        if (!missing.isEmpty())
            return QStringLiteral("文件中缺少本软件的数据表 ") + missing.join(QStringLiteral("、"));
        if (!IntegrityProblems(c).isEmpty())
            return damaged;
        return ProgramColumnsProblem(c);
    } catch (const db::DbError& e) {
        return FaultOfError(e) == DatabaseFault::Damaged ? damaged : unreadable;
    } catch (const std::exception&) {
        return unreadable;
    }
}

RestoreResult RestoreDatabase(db::Connection& live, const QString& backup)
{
    RestoreResult result;
    const QString path = live.path();
    if (path.isEmpty())
        return result;
    sys::FileSteps& steps = sys::fileSteps();
    // What an earlier restore stopped midway left never blocks this one.
    SettleRestoreLeftovers(path);
    // The backup's copy and a kept copy of the live file, and what is written into the copy.
    const QString folder = dataFolderOf(path);
    const qint64 needed = sizeOf(backup) + sizeOf(path) + SmallChangeRoom;
    if (const DiskRoom room = MeasureDiskRoom(folder, needed); room.isShort()) {
        result.noRoom = room;
        return result;
    }
    const QString incoming = RestoreScratchPath(path);
    if (const int error = steps.copy(backup, incoming, sys::FileSteps::Target::Replace)) {
        steps.remove(incoming);
        noteFullDisk(error, folder, needed, &result.noRoom);
        return result;
    }
    if (const QString refusal = DatabaseFileProblem(incoming); !refusal.isEmpty()) {
        steps.remove(incoming);
        result.outcome = RestoreOutcome::NotABackup;
        result.refusalReason = refusal;
        return result;
    }
    if (!keepCodesTaken(live, incoming)) {
        steps.remove(incoming);
        return result;
    }
    const QString kept = RestoreKeptPath(path);
    db::GateLock gate;
    live.close();
    // A copy, not a rename: the database name never stands empty. The copy gets its dated
    // name only after the switch, so a restore stopped before it leaves nothing that claims
    // to hold the file "before the restore" (start-up removes the kept file then).
    int error = steps.copy(path, kept, sys::FileSteps::Target::Replace);
    if (!error)
        error = steps.rename(incoming, path);
    if (error) {
        steps.remove(kept);
        steps.remove(incoming);
    }
    reopen(live, path);
    if (error) {
        noteFullDisk(error, folder, needed, &result.noRoom);
        return result;
    }
    result.outcome = RestoreOutcome::Restored;
    const QString dated = BeforeRestoreName(path, sys::now());
    result.replacedKeptAs = steps.rename(kept, dated) == 0 ? dated : kept;
    return result;
}

bool CompactDatabaseFile(db::Connection& live, std::optional<DiskRoom>* noRoom)
{
    const QString path = live.path();
    // Closing the connection would roll back the caller's open transaction.
    if (path.isEmpty() || live.inTransaction())
        return false;
    sys::FileSteps& steps = sys::fileSteps();
    const QString folder = dataFolderOf(path);
    const QString temp = siblingPath(path, QStringLiteral("temp.mdb"));
    // SQLite writes the compacted copy with a journal beside it; a copy cut short leaves both.
    const QStringList tempFiles = {temp, temp + QStringLiteral("-journal")};
    const QString old = siblingPath(path, QStringLiteral("bak"));
    // The compacted copy and the old file kept as bak, each at most the file's size, and the
    // mended counts; what an earlier compaction left here is given back first. Nothing is
    // touched when that room is not there.
    const qint64 needed = 2 * sizeOf(path) + SmallChangeRoom;
    if (const DiskRoom room = MeasureDiskRoom(folder, needed);
        room.freeBytes >= 0 && room.freeBytes + sizeOf(temp) + sizeOf(old) < needed) {
        if (noRoom)
            *noRoom = room;
        return false;
    }
    for (const QString& file : tempFiles)
        steps.remove(file);
    steps.remove(old);
    db::GateLock gate;
    // The compacted copy gets the triggers and counts an outside tool may have taken; a file
    // whose pages cannot be read for that is compacted as it is.
    try {
        MendCodeCounts(live);
    } catch (const std::exception&) {
    }
    int error = maintenanceFiles().snapshot(live, temp);
    live.close();
    // The old file is copied to bak rather than renamed away, so the database name never
    // stands empty: the compacted copy replaces it in one rename.
    if (!error)
        error = steps.copy(path, old, sys::FileSteps::Target::Replace);
    if (!error)
        error = steps.rename(temp, path);
    if (error) {
        for (const QString& file : tempFiles)
            steps.remove(file);
        steps.remove(old);
        noteFullDisk(error, folder, needed, noRoom);
    }
    reopen(live, path);
    return !error && live.isOpen();
}

bool RepairDatabase(db::Connection& live)
{
    try {
        {
            db::Transaction tx(live);
            // The copying below runs the code triggers, which need the code tables with their keys.
            MendCodeCounts(live);
            db::Query q(live);
            q.open(QStringLiteral("select name from sqlite_master where type='table' order by rowid"));
            QStringList tables;
            for (; !q.eof(); q.next()) {
                const QString name = q.asString(QStringLiteral("name"));
                if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
                    && !name.contains(QStringLiteral("粘贴错误")))
                    tables << name;
            }
            // Copying a table out and back is no leaving of its codes: keep the code marks
            // as they were, not raised by the delete triggers.
            const bool marks = HasCodeMarks(live);
            if (marks)
                q.execute(QStringLiteral("create temp table kept_codemark as select * from xt_codemark"));
            for (const QString& table : tables) {
                const QString t = db::quotedName(table);
                const QString tmp = db::quotedName(QStringLiteral("tmp_") + table);
                q.execute(QStringLiteral("create table ") + tmp + QStringLiteral(" as select * from ") + t);
                q.execute(QStringLiteral("delete from ") + t);
                q.execute(QStringLiteral("insert into ") + t + QStringLiteral(" select * from ") + tmp);
                q.execute(QStringLiteral("drop table ") + tmp);
            }
            if (marks) {
                q.execute(QStringLiteral("delete from xt_codemark"));
                q.execute(QStringLiteral("insert into xt_codemark select * from temp.kept_codemark"));
                q.execute(QStringLiteral("drop table temp.kept_codemark"));
            }
            // The code triggers as this program makes them, and counts built afresh.
            RebuildCodeCounts(live);
            tx.commit();
        }
        CompactDatabaseFile(live);
        if (!live.isOpen())
            throw db::DbError(QStringLiteral("数据库未连接"));
        const QString problems = IntegrityProblems(live);
        if (!problems.isEmpty())
            throw db::DbError(problems);
        return true;
    } catch (const std::exception& e) {
        LogDatabaseError(10001, QString::fromUtf8(e.what()));
        return false;
    }
}
