#include "MasterSql.h"

#include "core/BillCode.h"
#include "core/ShareDM.h"
#include "core/SharedSql.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/Transaction.h"
#include "platform/text/DateText.h"

#include <QStringList>

namespace masterdata {

int countRows(const QString& sql, const db::Params& params)
{
    db::Query& q = ShareDM1->ShareQuery1;
    q.close();
    q.open(sql, params);
    const int n = q.eof() ? 0 : int(db::Query::toInt64(q.value(0)));
    q.close();
    return n;
}

bool updateColumns(const QString& table, const QString& keyField, qint64 id, const std::vector<ColumnValue>& columns)
{
    if (columns.empty())
        return true;
    QStringList assignments;
    db::Params params;
    for (const ColumnValue& c : columns) {
        assignments << c.column + QStringLiteral("=?");
        params << c.value;
    }
    params << id;
    return UpdateRows(table, assignments.join(QLatin1Char(',')), keyField + QStringLiteral("=?"), params);
}

qint64 insertCodedRow(const QString& table, int codeKind, const QString& insertSql, QString& code,
                   const db::Params& values)
{
    try {
        db::Connection& c = ShareDM1->ShareConn;
        db::Transaction tx(c);
        const QString stored = code.isEmpty() ? NextBillCode(c, codeKind) : code;
        const qint64 id = NextTableKey(c, table);
        db::Params params = values;
        params.prepend(stored);
        params.append(id);
        ShareDM1->ShareUpdate1.execute(insertSql, params);
        tx.commit();
        code = stored;
        return id;
    } catch (const std::exception&) {
        return 0;
    }
}

QString dateCellText(const QVariant& stored)
{
    const QString raw = db::Query::toText(stored);
    if (raw.isEmpty())
        return raw;
    const QDateTime at = text::parseDateTime(raw);
    if (!at.isValid())
        return raw;
    if (at.time() == QTime(0, 0))
        return text::dateText(at.date());
    return text::dateTimeText(at);
}

SqlCondition containedInAny(const QStringList& columns, const QString& typed)
{
    const QString pattern = db::containsPattern(typed);
    SqlCondition c;
    QStringList pieces;
    for (const QString& column : columns) {
        pieces << db::likeParam(column);
        c.params << pattern;
    }
    c.text = QStringLiteral(" (") + pieces.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return c;
}

} // namespace masterdata
