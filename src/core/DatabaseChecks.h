#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// What the program asks of a database file before it relies on it: at start, before a
// journal is applied, before a restore and before a backup.

// A number stored big-endian in `size` bytes at offset `at` of a database file's header.
quint32 DatabaseHeaderNumber(const QByteArray& header, int at, int size);

// Empty when the file holds every table of the program's oldest layout, else the reason
// naming the missing ones: a file without one of them is no database of this program.
QString ProgramTablesProblem(db::Connection& connection);
// The tables of the oldest layout, and those of them that the file lacks.
const QStringList& ProgramTableNames();
QStringList MissingProgramTables(db::Connection& connection);

// The rows of "pragma integrity_check" other than "ok"; empty for a sound database.
QString IntegrityProblems(db::Connection& connection);

// The same through "pragma quick_check": every page read, no index compared with its table.
QString QuickCheckProblems(db::Connection& connection);

// Empty when the file holds every program table and passes the integrity check, else the
// reason (for the error log).
QString SoundDatabaseProblem(db::Connection& connection);
// The same for the file at `path`, a file that cannot be opened included. Opening it applies
// a journal beside it, so call it on a file of one's own (a scratch copy).
QString SoundDatabaseProblem(const QString& path);
