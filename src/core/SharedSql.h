#pragma once

#include "platform/db/Query.h"

#include <QString>

namespace db { class Connection; }

// The shared SQL, key and log routines. Without a connection argument they work on
// ShareDM1 (ShareConn, ShareQuery1, ShareUpdate1); the SMS sender passes its own.

// Doubles every single quote; adds no quotes around the text.
QString QuoteSqlText(const QString& text);

// Opens ShareQuery1 on "select <fields> from <table> where 1=1 <condition> order by <order>".
// Errors rise (db::DbError). Always true.
bool SelectRows(const QString& table, const QString& fields, const QString& order, const QString& condition);

// One statement in its own transaction (a savepoint inside the caller's); false on failure,
// after rolling back what it began. Values are in the SQL text or bound as params.
bool DeleteRows(const QString& table, const QString& condition, const db::Params& params = {});
bool UpdateRows(const QString& table, const QString& assignments, const QString& condition,
                const db::Params& params = {});

// Draws the next key of the table and inserts it as the last value, in one transaction.
// Returns the key, or 0 when anything failed (xt_tablekey is then unchanged).
qint64 InsertWithNewKey(const QString& table, const QString& fields, const QString& values,
                     const db::Params& params = {});

// Next integer key of a table from xt_tablekey (first key 1), inside the caller's
// transaction so it is given up again when that rolls back. Never a key the table holds: a
// counter missing, behind or no number continues past the table's highest key. Keys are
// 64-bit; a counter at the last one raises instead of wrapping. Errors rise.
qint64 NextTableKey(const QString& table);
qint64 NextTableKey(db::Connection& connection, const QString& table);

// One xt_log row by the current operator at the program's time. With ownTransaction it
// commits on its own; otherwise it runs inside the caller's transaction and a failure is
// swallowed without undoing the caller's other statements. Never raises.
void WriteOpLog(bool ownTransaction, const QString& opcontent, const QString& billcode, qint64 billid, int logflag);
void WriteOpLog(db::Connection& connection, bool ownTransaction, const QString& opcontent,
                const QString& billcode, qint64 billid, int logflag);
// The same row by a named operator: for threads other than the user interface's, which
// must not read the current operator while a login may change it.
void WriteOpLogAs(db::Connection& connection, const QString& operatorName, const QString& opcontent,
                  const QString& billcode, qint64 billid, int logflag);
