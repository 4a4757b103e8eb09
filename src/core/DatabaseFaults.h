#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <exception>
#include <optional>

// Faults of the database file that the user can do something about, each with a message in
// the user's words that says what is wrong and what to do. The raw detail goes to the error
// log only.
enum class DatabaseFault
{
    Missing,
    Unresolvable, // the path is a link loop, or a link to nothing or to what cannot be reached
    Damaged,  // not a database, cut short, empty, or not one of ours
    ReadOnly, // the data folder or the file cannot be written
    Locked,   // another program holds the file
    DiskFull,
    Unusable  // any other failure to read or write the file
};

// A fault met while opening or using the database. Its message is the user's text.
class DatabaseFaultError : public db::DbError
{
public:
    // A `reason` in the user's words is added to the fault's text.
    DatabaseFaultError(DatabaseFault fault, const QString& path, const QString& detail, int code = 0,
                       const QString& reason = {});
    // A fault told in words of its own where the fault's usual text does not fit the case.
    static DatabaseFaultError withText(DatabaseFault fault, const QString& text, const QString& detail, int code = 0);
    DatabaseFault fault() const { return m_fault; }
    QString detail() const { return m_detail; }

private:
    struct OwnText
    {
    };
    DatabaseFaultError(OwnText, DatabaseFault fault, const QString& text, const QString& detail, int code);

    DatabaseFault m_fault;
    QString m_detail;
};

// The user's text for a fault of the file at `path`.
QString DatabaseFaultText(DatabaseFault fault, const QString& path);

// "\r\n原因：<reason>。", added to a message that says what failed.
QString ReasonText(const QString& reason);

// What the user is told when the running program finds the file damaged (a save, a backup):
// `outcome` says what did not happen, then how to repair or restore it.
QString DamagedDatabaseText(const QString& outcome, const QString& path);

// The message for a save that failed with `error`: the damaged-database text when the file
// is damaged, else the window's own `plain` text ("保存新增失败！").
QString SaveFailureMessage(const std::exception& error, const QString& plain);
// The same for a save whose routine answered only "failed": the shared database is checked
// (quick_check) after the failure, so a damaged file is named as such.
QString FailedSaveMessage(const QString& plain);

// The fault behind a database error, judged by its result code; nullopt for errors of the
// program's own statements (they are no fault of the file).
std::optional<DatabaseFault> FaultOfError(const db::DbError& error);

// What can be told about the file before any connection touches it: missing, a path that
// does not resolve (a link loop, a link to nothing), not a regular
// file, an unwritable folder or file, empty, no database header, or shorter than its header
// says. A folder or file whose write permissions are all cleared counts as read-only also
// for the superuser, who could write it anyway: the owner marked it read-only.
std::optional<DatabaseFaultError> DatabaseFileFaultBeforeOpen(const QString& path);

// One line in the day's error log: "[time]\t错误代码：code\t错误信息：detail".
void LogDatabaseError(int code, const QString& detail);
