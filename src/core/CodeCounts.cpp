#include "CodeCounts.h"

#include "CodeLookup.h"
#include "CodeMarks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QPair>
#include <QSet>

namespace {

// The name a statement creates: "create trigger <name> ...", "create index if not exists <name> ...".
QString createdName(const QString& statement, int word)
{
    return statement.section(QLatin1Char(' '), word, word);
}

// A "create trigger ..." statement as SQLite keeps its text.
QString keptText(const QString& statement)
{
    return QStringLiteral("CREATE TRIGGER ") + statement.section(QLatin1Char(' '), 2);
}

// What the file's schema holds: each trigger's text, each index and table by name.
struct Schema
{
    QHash<QString, QString> triggers;
    QSet<QString> others;

    explicit Schema(db::Connection& connection)
    {
        db::Query q(connection);
        for (q.open(QStringLiteral("select type,name,sql from sqlite_master where type in ('table','index','trigger')"));
             !q.eof(); q.next()) {
            const QString name = q.asString(QStringLiteral("name")).toLower();
            if (q.asString(QStringLiteral("type")) == QLatin1String("trigger"))
                triggers.insert(name, q.asString(QStringLiteral("sql")));
            else
                others.insert(name);
        }
    }
    bool hasTriggers(const QStringList& statements) const
    {
        for (const QString& s : statements)
            if (triggers.value(createdName(s, 2).toLower()) != keptText(s))
                return false;
        return true;
    }
    bool hasIndexes(const QStringList& statements) const
    {
        for (const QString& s : statements)
            if (!others.contains(createdName(s, 5).toLower()))
                return false;
        return true;
    }
};

// The shapes the counts were built for agree with the rules (the last rule of a table
// wins, as the fill keeps them), and each numbered table has as many codes counted as
// stored. Counting all rows and those without a code reads indexes only.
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
        q.open(QStringLiteral("select (select ifnull(sum(n),0) from xt_codetail where tablename='%1') as counted,"
                              "(select count(*) from %1)-(select count(*) from %1 where %2 is null) as stored")
                   .arg(table, QLatin1String(t.column)));
        const qint64 stored = built.contains(table) ? q.asInt64(QStringLiteral("stored")) : 0;
        if (q.asInt64(QStringLiteral("counted")) != stored)
            return false;
    }
    return true;
}

// What is amiss, part by part; with `everything`, each part the file has. A part the file
// does not have yet is never amiss.
struct Findings
{
    bool countsAmiss = false;
    bool marksAmiss = false;
};

Findings inspect(db::Connection& connection, bool everything)
{
    const Schema schema(connection);
    Findings f;
    const bool counts = schema.others.contains(QStringLiteral("xt_codeshape"))
        && schema.others.contains(QStringLiteral("xt_codetail")) && schema.others.contains(QStringLiteral("xt_codeodd"));
    if (counts)
        f.countsAmiss = everything || !schema.hasTriggers(CodeLookupTriggers())
            || !schema.hasIndexes(CodeLookupIndexes()) || !countsAgree(connection);
    if (schema.others.contains(QStringLiteral("xt_codemark")) && HasCodeMarkKinds(connection))
        f.marksAmiss = everything || !schema.hasTriggers(CodeMarkTriggers());
    return f;
}

void makeTriggers(db::Query& q, const QStringList& statements)
{
    for (const QString& s : statements) {
        q.execute(QStringLiteral("drop trigger if exists ") + createdName(s, 2));
        q.execute(s);
    }
}

void mend(db::Connection& connection, const Findings& f)
{
    if (!f.countsAmiss && !f.marksAmiss)
        return;
    db::Transaction tx(connection);
    db::Query q(connection);
    if (f.countsAmiss) {
        makeTriggers(q, CodeLookupTriggers());
        for (const QString& s : CodeLookupIndexes() + CodeCountFill())
            q.execute(s);
    }
    if (f.marksAmiss)
        makeTriggers(q, CodeMarkTriggers());
    tx.commit();
}

} // namespace

bool CodeCountsSound(db::Connection& connection)
{
    const Findings f = inspect(connection, false);
    return !f.countsAmiss && !f.marksAmiss;
}

bool MendCodeCounts(db::Connection& connection)
{
    const Findings f = inspect(connection, false);
    mend(connection, f);
    return f.countsAmiss || f.marksAmiss;
}

void RebuildCodeCounts(db::Connection& connection)
{
    mend(connection, inspect(connection, true));
}
