#include "CodeCounts.h"

#include "CodeLookup.h"
#include "CodeMarks.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QPair>

#include <algorithm>

namespace {

// What the program makes of the code tables, built once: the statements never change while
// it runs, and a start compares them all.
struct Expected
{
    QList<SchemaObject> countTables = CodeLookupTables();
    QList<SchemaObject> indexes = CodeLookupIndexes();
    QList<SchemaObject> countTriggers = CodeLookupTriggers();
    SchemaObject markTable = CodeMarkTable();
    QList<SchemaObject> markTriggers = CodeMarkTriggers();
    QHash<QString, QString> keptText; // by name
    QString names;                    // each name quoted, for the query of the schema

    Expected()
    {
        QStringList quoted;
        for (const QList<SchemaObject>& objects :
             {countTables, indexes, countTriggers, QList<SchemaObject>{markTable}, markTriggers})
            for (const SchemaObject& o : objects) {
                keptText.insert(o.name, o.keptText());
                quoted << QLatin1Char('\'') + o.name + QLatin1Char('\'');
            }
        names = quoted.join(QLatin1Char(','));
    }
};

const Expected& expected()
{
    static const Expected e;
    return e;
}

// What the file's schema holds of those names: the text SQLite keeps of each.
struct Schema
{
    QHash<QString, QString> kept;

    explicit Schema(db::Connection& connection)
    {
        db::Query q(connection);
        for (q.open(QStringLiteral("select lower(name) as name,sql from sqlite_master where lower(name) in (%1)")
                        .arg(expected().names));
             !q.eof(); q.next())
            kept.insert(q.asString(QStringLiteral("name")), q.asString(QStringLiteral("sql")));
    }
    bool has(const QString& name) const { return kept.contains(name); }
    // Present under its name, as the program made it.
    bool holds(const SchemaObject& o) const { return kept.value(o.name) == expected().keptText.value(o.name); }
    bool holdsAll(const QList<SchemaObject>& objects) const
    {
        return std::all_of(objects.begin(), objects.end(), [this](const SchemaObject& o) { return holds(o); });
    }
    // Indexes are judged by their name: the program's own files made some of them before it
    // wrote these statements.
    bool hasAll(const QList<SchemaObject>& objects) const
    {
        return std::all_of(objects.begin(), objects.end(), [this](const SchemaObject& o) { return has(o.name); });
    }
};

// The shapes the counts were built for agree with the rules (the last rule of a table
// wins, as the fill keeps them), and what the triggers keep agrees: each shape's count of
// codes with the sum of its counts, no row above the highest its insert trigger saw, no
// counts of a table without a shape. Each table costs a few index seeks, whatever its size.
bool countsAgree(db::Connection& connection)
{
    using Shape = QPair<QString, int>;
    QHash<QString, Shape> ruled;
    QHash<QString, Shape> built;
    db::Query q(connection);
    for (q.open(QStringLiteral("select tablename,ifnull(billmark,'')||ifnull(separator,'') as marksep,"
                               "ifnull(length(startno),0) as width from xt_billconfig order by billconfigid"));
         !q.eof(); q.next())
        ruled.insert(q.asString(QStringLiteral("tablename")).toLower(),
                     {q.asString(QStringLiteral("marksep")), q.asInt(QStringLiteral("width"))});
    for (q.open(QStringLiteral("select tablename,marksep,width from xt_codeshape")); !q.eof(); q.next())
        built.insert(q.asString(QStringLiteral("tablename")).toLower(),
                     {q.asString(QStringLiteral("marksep")), q.asInt(QStringLiteral("width"))});
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QLatin1String(t.table);
        if (ruled.value(table) != built.value(table) || ruled.contains(table) != built.contains(table))
            return false;
        if (built.contains(table))
            q.open(QStringLiteral("select codes is tails and top>=ifnull((select max(rowid) from %1),0) as agree "
                                  "from xt_codeshape where tablename='%1'")
                       .arg(table));
        else
            q.open(QStringLiteral("select not exists(select 1 from xt_codetail where tablename='%1') as agree").arg(table));
        if (q.eof() || q.asInt(QStringLiteral("agree")) != 1)
            return false;
    }
    return true;
}

// What is amiss, part by part; with `everything`, each part the file has. A part the file
// does not have yet is never amiss.
struct Findings
{
    QList<SchemaObject> countTablesAmiss; // not as the program makes them: made again
    bool markTableAmiss = false;
    bool countsAmiss = false;
    bool marksAmiss = false;

    bool any() const { return countsAmiss || marksAmiss; }
};

Findings inspect(db::Connection& connection, bool everything)
{
    const Expected& e = expected();
    // One state of the file, locked once: most of what a start spends here is locking.
    const db::ReadTransaction read(connection);
    const Schema schema(connection);
    Findings f;
    const QList<SchemaObject>& countTables = e.countTables;
    // A file with none of them is left to the upgrade; one that lost some gets them again.
    const bool counts = std::any_of(countTables.begin(), countTables.end(),
                                    [&](const SchemaObject& t) { return schema.has(t.name); });
    if (counts) {
        for (const SchemaObject& t : countTables)
            if (!schema.holds(t))
                f.countTablesAmiss << t;
        // The counts are read only from tables that hold them as the program keeps them.
        f.countsAmiss = everything || !f.countTablesAmiss.isEmpty() || !schema.holdsAll(e.countTriggers)
            || !schema.hasAll(e.indexes) || !countsAgree(connection);
    }
    // A marks table as the program makes it has the kinds; one of another text is asked.
    if (schema.holds(e.markTable) || (schema.has(e.markTable.name) && HasCodeMarkKinds(connection))) {
        f.markTableAmiss = !schema.holds(e.markTable);
        f.marksAmiss = everything || f.markTableAmiss || !schema.holdsAll(e.markTriggers);
    }
    return f;
}

void makeTriggers(db::Query& q, const QList<SchemaObject>& triggers)
{
    for (const SchemaObject& t : triggers) {
        q.execute(QStringLiteral("drop trigger if exists ") + t.name);
        q.execute(t.statement());
    }
}

void mend(db::Connection& connection, const Findings& f)
{
    if (!f.any())
        return;
    db::Transaction tx(connection);
    db::Query q(connection);
    // A table an outside tool copied may have lost its key, on which every insert of the
    // triggers relies: the counts are made again from the codes, the marks keep their rows.
    for (const SchemaObject& t : f.countTablesAmiss) {
        q.execute(QStringLiteral("drop table if exists ") + t.name);
        q.execute(t.statement());
    }
    if (f.markTableAmiss)
        for (const QString& s : CodeMarkRemake())
            q.execute(s);
    if (f.countsAmiss) {
        makeTriggers(q, expected().countTriggers);
        for (const QString& s : StatementsOf(expected().indexes) + CodeCountFill())
            q.execute(s);
    }
    if (f.marksAmiss)
        makeTriggers(q, expected().markTriggers);
    tx.commit();
}

} // namespace

bool CodeCountsSound(db::Connection& connection)
{
    return !inspect(connection, false).any();
}

bool MendCodeCounts(db::Connection& connection)
{
    const Findings f = inspect(connection, false);
    mend(connection, f);
    return f.any();
}

void RebuildCodeCounts(db::Connection& connection)
{
    mend(connection, inspect(connection, true));
}
