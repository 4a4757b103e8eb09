#pragma once

#include <QString>
#include <QVariant>

namespace db { class Connection; }

// The highest value of the table's integer key column; 0 when the table is empty, missing
// or has no single integer key.
qint64 HighestTableKey(db::Connection& connection, const QString& table);

// The last key that a stored xt_tablekey.maxkey records. A counter that is no whole number
// (NULL, '', 'abc', a blob, a real beyond the key range) reads as 0, so it is repaired from
// the table's highest key like a missing one; a real is rounded as before.
qint64 KeyCounterValue(const QVariant& maxkey);

// Raises every counter of xt_tablekey that is missing, behind its table or no number to
// the table's highest key, in one transaction; writes nothing when all are in step. Run at login, so a
// repair that a rolled-back save took back with it is made for good.
void RaiseKeyCounters(db::Connection& connection);
