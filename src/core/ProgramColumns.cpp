#include "ProgramColumns.h"

#include "DatabaseFaults.h"
#include "SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

// Outside any namespace: the resource's initialiser is declared where this expands.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

using Layout = QList<QPair<QString, QStringList>>; // each table with its columns

QStringList namesOf(db::Connection& c, const QString& sql, const db::Params& params = {})
{
    db::Query q(c);
    q.open(sql, params);
    QStringList names;
    for (; !q.eof(); q.next())
        names << db::Query::toText(q.value(0)).toLower();
    return names;
}

Layout layoutOf(db::Connection& c)
{
    Layout layout;
    for (const QString& table : namesOf(c, QStringLiteral("select name from sqlite_master where type='table' and "
                                                          "name not like 'sqlite\\_%' escape '\\' order by name")))
        layout.append({table, namesOf(c, QStringLiteral("select name from pragma_table_info(?) order by cid"), {table})});
    return layout;
}

// The shipped layout brought up to date, built once in memory.
Layout buildProgramLayout()
{
    initSchemaResource();
    QFile script(QStringLiteral(":/schema.sql"));
    if (!script.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("the shipped layout cannot be read"));
    db::Connection c;
    c.open(QStringLiteral(":memory:"), db::OpenMode::Create);
    char* error = nullptr;
    if (sqlite3_exec(c.handle(), script.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw db::DbError(QStringLiteral("the shipped layout: ") + message);
    }
    RunSchemaUpgrade(c);
    return layoutOf(c);
}

const Layout& programLayout()
{
    static const Layout layout = buildProgramLayout();
    return layout;
}

QString lackingText(db::Connection& c)
{
    const Layout present = layoutOf(c);
    QStringList reasons;
    for (const auto& [table, columns] : programLayout()) {
        const auto found = std::find_if(present.begin(), present.end(), [&](const auto& t) { return t.first == table; });
        if (found == present.end()) {
            reasons << QStringLiteral("缺少本软件要用的数据表 %1").arg(table);
            continue;
        }
        QStringList lacking;
        for (const QString& column : columns)
            if (!found->second.contains(column))
                lacking << column;
        if (!lacking.isEmpty())
            reasons << QStringLiteral("数据表 %1 缺少本软件要用的列 %2").arg(table, lacking.join(QStringLiteral("、")));
    }
    return reasons.join(QStringLiteral("；"));
}

} // namespace

QString ProgramColumnsProblem(db::Connection& c)
{
    const QString lacking = lackingText(c);
    if (lacking.isEmpty())
        return {};
    db::Transaction trial(c);
    try {
        RunSchemaUpgrade(c);
    } catch (const db::DbError& e) {
        // A file the upgrade cannot bring up to date keeps lacking what it lacks; a file that
        // cannot be written now is no answer either way.
        const std::optional<DatabaseFault> fault = FaultOfError(e);
        if (fault && *fault != DatabaseFault::Damaged)
            throw;
        return lacking;
    }
    return lackingText(c);
}
