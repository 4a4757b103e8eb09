#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace masterdata {

// A condition for the list loads with its values bound, never spliced into the SQL.
struct SqlCondition
{
    QString text;
    db::Params params;
};

struct ColumnValue
{
    QString column;
    QVariant value; // an invalid value writes NULL
};

// "select count(...)" style query on ShareQuery1 giving its first field; the query is closed.
int countRows(const QString& sql, const db::Params& params = {});

// One update of the given columns of one keyed row, in its own transaction. An empty list
// writes nothing and succeeds.
bool updateColumns(const QString& table, const QString& keyField, qint64 id, const std::vector<ColumnValue>& columns);

// Inserts one row of a coded master table in its own transaction. An empty code takes the next
// code of its kind, the key is the table's next one; the statement binds the code, then the
// values, then the key. Returns the new key and sets code to the stored one; 0 when the database
// refused, and then nothing is stored.
qint64 insertCodedRow(const QString& table, int codeKind, const QString& insertSql, QString& code,
                   const db::Params& values);

// A stored date as the lists show it: "yyyy-mm-dd", with the time only when it is not midnight.
QString dateCellText(const QVariant& stored);

// " (<column> like ? or <column> like ? …)": the typed text found literally in any of the
// columns, its pattern bound once per column.
SqlCondition containedInAny(const QStringList& columns, const QString& typed);

} // namespace masterdata
