#include "GridConfigRows.h"

#include "GridLayout.h"
#include "ReceiptLineModel.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace receipts {

std::vector<GridConfigRow> LoadGridConfigRows(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select defaultcaption,colcaption,colwidth,colno from g_config where gridname=? "
                          "order by colno asc,recid asc"),
           {EntryGridName});
    std::vector<GridConfigRow> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q.asString(QStringLiteral("defaultcaption")), q.asString(QStringLiteral("colcaption")),
                        q.asString(QStringLiteral("colwidth")), q.asString(QStringLiteral("colno"))});
    return rows;
}

std::optional<QString> CheckGridConfigRows(const std::vector<GridConfigRow>& rows)
{
    for (const GridConfigRow& r : rows) {
        const QString& d = r.defaultCaption;
        auto refused = [&](const QString& tail) { return QStringLiteral("保存失败！列名(%1)%2").arg(d, tail); };
        if (r.caption.isEmpty())
            return refused(QStringLiteral("不能为空！"));
        bool ok = false;
        const int width = r.width.toInt(&ok);
        if (!ok || (d == caption::Code && width <= 0))
            return refused(QStringLiteral("的列宽必须为大于0的整数！"));
        const int place = r.place.toInt(&ok);
        if (!ok || (d != caption::Number && place <= 0))
            return refused(QStringLiteral("的顺序必须为大于0的整数！"));
        if (d == caption::Number && place != 0)
            return refused(QStringLiteral("的顺序必须为“0”！"));
        if (d == caption::Code && place != 1)
            return refused(QStringLiteral("的顺序必须为“1”！"));
    }
    return std::nullopt;
}

bool SaveGridConfigRows(db::Connection& connection, const std::vector<GridConfigRow>& rows)
{
    if (CheckGridConfigRows(rows))
        return false;
    try {
        db::Transaction tx(connection);
        db::Query update(connection);
        for (const GridConfigRow& r : rows)
            update.execute(QStringLiteral("update g_config set colcaption=?,colwidth=?,colno=? "
                                          "where defaultcaption=? and gridname=?"),
                           {r.caption, r.width.toInt(), r.place.toInt(), r.defaultCaption, EntryGridName});
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void RestoreGridConfig(db::Connection& connection)
{
    db::Query update(connection);
    update.execute(QStringLiteral("update g_config set colwidth=defaultwidth,colcaption=defaultcaption,colno=defaultcolno"));
}

} // namespace receipts
