#include "SystemOptions.h"

#include "platform/db/Query.h"

bool OptionRow::isYesNo() const
{
    return remark == YesNoOptionRemark;
}

QList<OptionRow> LoadOptionRows(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select * from xt_accountset where typeflag=0 order by remark asc,cfgkey asc"));
    QList<OptionRow> rows;
    for (; !q.eof(); q.next())
        rows.append({q.asInt(QStringLiteral("accountsetid")), q.asString(QStringLiteral("cfgkey")),
                     q.asString(QStringLiteral("name")), q.asString(QStringLiteral("cfgvalues")),
                     q.asString(QStringLiteral("remark"))});
    return rows;
}

QString NormalizeOptionValue(const OptionRow& row, const QString& typed)
{
    if (row.isYesNo())
        return typed == QLatin1String("0") || typed == QLatin1String("1") ? typed : QStringLiteral("1");
    if (row.id == RowCountOptionId) {
        bool ok = false;
        const int n = typed.trimmed().toInt(&ok);
        return QString::number(ok && n >= 1 && n <= 2000 ? n : 4);
    }
    return typed;
}

QString ToggledYesNoValue(const QString& value)
{
    return value == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
}

QString PostOptionValue(db::Connection& connection, const OptionRow& row, const QString& typed)
{
    const QString stored = NormalizeOptionValue(row, typed);
    db::Query q(connection);
    q.execute(QStringLiteral("update xt_accountset set cfgvalues=? where accountsetid=?"), {stored, row.id});
    return stored;
}
