#pragma once

#include "core/DiskRoomText.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

// The routines behind the maintenance commands of the 系统 menu. Each takes the live
// connection (ShareConn); the file steps go through sys::fileSteps(), the copies of the open
// database through maintenanceFiles(). None shows anything.

// The tables the clear empties, in the order it empties them.
extern const QStringList ClearedTables;

// Empties the business tables, resets the grid layouts and the key counters of the emptied
// tables, and logs "清空数据", all in one transaction. False (nothing changed) on failure.
bool ClearDatabase(db::Connection& live);

// "<yyyy-mm-dd>_data.bak".
QString ProposedBackupName(const QDate& day);

enum class BackupOutcome
{
    Done,
    SourceDamaged, // the live file fails its quick check: no backup is made
    LiveFile,      // the target is the live database file or a companion of it: nothing is written
    Failed         // no target or a failed file step; an earlier file is left as it was
};

// A consistent copy of the live database written to a temporary name beside the target and
// renamed over it, so an existing file is only replaced by a complete backup of a sound
// database. Refuses a target that is the live database file or the journal, WAL or
// shared-memory file SQLite keeps beside it, whatever the spelling of its path or a link.
// A failed backup leaves no temporary file behind (nor SQLite's journal of it); `problem`
// then gets the reason in the user's words when the system gave one ("磁盘空间不足").
BackupOutcome BackupDatabase(db::Connection& live, const QString& target, QString* problem = nullptr);

// What the user is told of a failed backup: `heading` ("备份失败！"), the reason when
// known and the backup file when `target` is given.
QString BackupFailureText(const QString& heading, const QString& problem, const QString& target = {});

// Empty when the file is one of our databases that start-up would take (the program's
// tables, integrity, the columns the program uses) from a layout this program knows, else
// the reason in the user's words (not a database, damaged, from a newer version, lacking
// a table or column).
QString DatabaseFileProblem(const QString& path);

enum class RestoreOutcome
{
    Restored,
    NotABackup, // the chosen file is no sound database of this program: nothing was touched
    Failed      // a file step failed; the live database is as it was
};

struct RestoreResult
{
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString replacedKeptAs; // where the replaced database now lies (after a restore)
    QString refusalReason;  // why the file is no backup, in the user's words (DatabaseFileProblem)
    std::optional<DiskRoom> noRoom; // failed for a full data folder disk: the room it needed
};

// Replaces the database file by a sound backup: copied beside the database first, checked,
// given the live file's taken codes (so no number is handed out twice) and the code
// triggers and counts an outside tool may have taken from it, then renamed over
// it while the connection is closed and the database gate held. The replaced file is kept
// in the data folder as "<yyyy-mm-dd_hhmmss>_恢复前_data.bak". What an earlier restore
// stopped midway left is settled first; a stop at any point leaves the old file or the new
// one whole (RestoreLeftovers.h). The connection is opened again
// on whichever file is in place. The caller stops every other connection (the SMS sender)
// first and ends the program after a success. A disk without room for the backup's copy and
// the kept copy of the live file is found before anything is written (or by the step that
// runs out of room), and nothing is changed.
RestoreResult RestoreDatabase(db::Connection& live, const QString& backup);

// Compacts the database: code triggers and counts mended where an outside tool left them
// stale (CodeCounts.h), VACUUM INTO temp.mdb, the old file kept as "bak", the compacted
// copy renamed over the database, the connection opened again. The database file is never
// missing: a failed step leaves it as it was, and nothing of the compaction beside it. A
// disk without room for the two copies is found before anything is written (or by the step
// that runs out of room); `noRoom` then gets the room it needed.
bool CompactDatabaseFile(db::Connection& live, std::optional<DiskRoom>* noRoom = nullptr);

// Copies every user table out and back in one transaction, makes the code triggers again
// and rebuilds the code counts, compacts the file and checks its integrity. On failure the
// copies are rolled back and one line goes to the error log.
bool RepairDatabase(db::Connection& live);
