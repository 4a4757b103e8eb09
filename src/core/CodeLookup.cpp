/*
 * Builds the SQL that keeps per-table code counts in xt_codeshape, xt_codetail and xt_codeodd, and
 * answers highest-code lookups from those counts and the code indexes instead of reading every
 * row. The schema comes as SchemaObject lists, so it can be created in one upgrade step or
 * compared and remade piece by piece. The triggers are assembled from countIn, countOut and
 * seenRow, and fillStatements rebuilds the counts from the stored codes. Each lookup first asks
 * covers whether the counts fit the rule and returns nullopt otherwise. Results from the code
 * table, xt_codeodd and xt_codemark are merged by binaryMax.
 */
#include "CodeLookup.h"

#include "CodeMarks.h"
#include "platform/db/Query.h"

#include <QByteArray>
#include <algorithm>

namespace {

// Adds a code to or takes it from the counts of its table; x is the code expression. The
// shape keeps how many codes its table's triggers counted, beside the sum of the counts that
// the triggers of xt_codetail keep: counts changed by other hands no longer match it.
QString countIn(const QString& table, const QString& x)
{
    // Nothing is counted when the table has no shape row, since each statement selects from or
    // updates xt_codeshape. The odd test starts at the second character, so a lead at the very
    // start is not odd; lower() and instr are ASCII-case-blind, as like is. Each upsert moves
    // xt_codetail.n by one and its trigger moves tails by one, so codes and tails stay equal while
    // only these triggers write.
    return QStringLiteral(
               "insert into xt_codetail(tablename,tail,n) select '%1',substr(%2,-width),1 from xt_codeshape "
               "where tablename='%1' and %2 is not null on conflict(tablename,tail) do update set n=n+1;"
               "insert into xt_codeodd(tablename,code,n) select '%1',%2,1 from xt_codeshape where tablename='%1' "
               "and marksep<>'' and instr(lower(substr(%2,2)),lower(marksep))>0 "
               "on conflict(tablename,code) do update set n=n+1;"
               "update xt_codeshape set codes=codes+1 where tablename='%1' and %2 is not null;")
        .arg(table, x);
}

// Mirrors countIn, finding the tail again from the shape's width. The decrement takes one from
// tails through the update trigger; the row then deleted at n 0 takes old.n, zero, so tails and
// codes both drop by exactly one.
QString countOut(const QString& table, const QString& x)
{
    const QString tail = QStringLiteral("(select substr(%2,-width) from xt_codeshape where tablename='%1')").arg(table, x);
    return QStringLiteral("update xt_codetail set n=n-1 where tablename='%1' and tail=%3;"
                          "delete from xt_codetail where tablename='%1' and tail=%3 and n<=0;"
                          "update xt_codeodd set n=n-1 where tablename='%1' and code=%2 collate binary;"
                          "delete from xt_codeodd where tablename='%1' and code=%2 collate binary and n<=0;"
                          "update xt_codeshape set codes=codes-1 where tablename='%1' and %2 is not null;")
        .arg(table, x, tail);
}

// The highest rowid the insert trigger saw: a row above it was written without the triggers.
QString seenRow(const QString& table)
{
    // max keeps top from falling when a row arrives with a lower rowid than one already seen.
    return QStringLiteral("update xt_codeshape set top=max(top,new.rowid) where tablename='%1';").arg(table);
}

// Builds the counts of every numbered table for the shapes of their rules.
QStringList fillStatements()
{
    QStringList tables;
    for (const NumberedTable& t : NumberedTables)
        tables << QStringLiteral("'%1'").arg(QLatin1String(t.table));
    // The shapes go first, so the xt_codetail delete trigger finds no shape row to change, and
    // each shape is inserted again with tails 0. With several config rows for one table, insert or
    // replace in billconfigid order leaves the highest billconfigid.
    QStringList statements = {
        QStringLiteral("delete from xt_codeshape"),
        QStringLiteral("delete from xt_codetail"),
        QStringLiteral("delete from xt_codeodd"),
        QStringLiteral("insert or replace into xt_codeshape(tablename,marksep,width) select tablename,"
                       "ifnull(billmark,'')||ifnull(separator,''),ifnull(length(startno),0) from xt_billconfig "
                       "where tablename in (%1) order by billconfigid")
            .arg(tables.join(QLatin1Char(','))),
    };
    // codes is set from tails, which the xt_codetail insert trigger summed during the insert
    // above; top becomes the highest rowid, 0 for an empty table. A table without a shape row
    // joins to nothing.
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QLatin1String(t.table);
        const QString column = QLatin1String(t.column);
        statements << QStringLiteral("insert into xt_codetail(tablename,tail,n) select '%1',substr(%2,-s.width),count(*) "
                                     "from %1,xt_codeshape s where s.tablename='%1' and %2 is not null "
                                     "group by substr(%2,-s.width)")
                          .arg(table, column)
                   << QStringLiteral("insert into xt_codeodd(tablename,code,n) select '%1',%2,count(*) "
                                     "from %1,xt_codeshape s where s.tablename='%1' and s.marksep<>'' "
                                     "and instr(lower(substr(%2,2)),lower(s.marksep))>0 group by %2 collate binary")
                          .arg(table, column)
                   << QStringLiteral("update xt_codeshape set codes=tails,top=ifnull((select max(rowid) from %1),0) "
                                     "where tablename='%1'")
                          .arg(table);
    }
    return statements;
}

// The same text with its last character one higher: codes starting with the text sort at
// or above it and below this.
std::optional<QString> pastPrefix(const QString& prefix)
{
    QList<uint> chars = prefix.toUcs4();
    // An empty prefix, or one ending at U+10FFFF, has no successor.
    if (chars.isEmpty() || chars.last() >= 0x10FFFF)
        return std::nullopt;
    uint& last = chars.last();
    // Surrogates are not characters, so U+D7FF steps to U+E000. Example: "AB-" gives "AB.", as '-'
    // is U+002D and '.' U+002E.
    last = last + 1 == 0xD800 ? 0xE000 : last + 1;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size());
}

// The prefix in every case of its ASCII letters, as the like operator matches it.
std::optional<QStringList> caseVariants(const QString& prefix)
{
    QString lower = prefix;
    for (QChar& c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() | 0x20);
    QStringList variants = {lower};
    // Each letter doubles the list with copies where that letter is upper-cased: "ab" gives ab,
    // Ab, aB, AB.
    for (int i = 0; i < lower.size(); ++i) {
        const char16_t c = lower.at(i).unicode();
        if (c < 'a' || c > 'z')
            continue;
        // Checked before doubling, so up to eight letters pass (256 variants) and a ninth returns
        // nullopt.
        if (variants.size() >= 256)
            return std::nullopt;
        const int n = int(variants.size());
        for (int k = 0; k < n; ++k) {
            QString upper = variants.at(k);
            upper[i] = QChar(c & ~0x20);
            variants << upper;
        }
    }
    return variants;
}

// Whether the counts were built for this rule's shape and its table is a numbered one, in a
// file whose text is UTF-8: the index ranges and the byte-order maximum below follow UTF-8
// order, and BINARY text of a UTF-16 file sorts by its UTF-16 bytes.
bool covers(db::Connection& connection, const CodeLookupRule& rule)
{
    const bool numbered = std::any_of(std::begin(NumberedTables), std::end(NumberedTables), [&](const NumberedTable& t) {
        return rule.table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0
            && rule.column == QLatin1String(t.column);
    });
    if (!numbered)
        return false;
    db::Query q(connection);
    // A file without xt_codeshape (not yet upgraded) or not in UTF-8 is not covered.
    q.open(QStringLiteral("select (select count(*) from sqlite_master where type='table' and name='xt_codeshape') as n,"
                          "(select encoding from pragma_encoding) as encoding"));
    if (q.asInt(QStringLiteral("n")) == 0 || q.asString(QStringLiteral("encoding")) != QLatin1String("UTF-8"))
        return false;
    // A missing shape row, or a lead or width unlike the stored shape, is not covered.
    q.open(QStringLiteral("select marksep,width from xt_codeshape where tablename=?"), {rule.table});
    return !q.eof() && q.asString(QStringLiteral("marksep")) == rule.lead
        && q.asInt(QStringLiteral("width")) == rule.width;
}

// The greatest of the texts as the database orders them (bytes of UTF-8, as QByteArray
// compares them); empty when none.
QString binaryMax(const QStringList& values)
{
    QByteArray best;
    for (const QString& v : values)
        best = std::max(best, v.toUtf8());
    return QString::fromUtf8(best);
}

void collect(db::Query& q, QStringList& values)
{
    // A max() over no rows still gives one row, with null, which is skipped.
    if (!q.eof() && !q.isNull(QStringLiteral("x")))
        values << q.asString(QStringLiteral("x"));
}

} // namespace

QStringList CodeLookupSchema()
{
    // Triggers must precede the fill: only the xt_codetail insert trigger adds the filled counts
    // to tails, which the fill then copies into codes.
    return StatementsOf(CodeLookupTables() + CodeLookupIndexes() + CodeLookupTriggers()) + fillStatements();
}

QList<SchemaObject> CodeLookupTables()
{
    const QString table = QStringLiteral("table");
    return {
        {table, QStringLiteral("xt_codeshape"),
         QStringLiteral("(tablename varchar(50) collate nocase primary key,marksep varchar(50),width integer,"
                        "codes integer default 0,tails integer default 0,top integer default 0)")},
        {table, QStringLiteral("xt_codetail"),
         QStringLiteral("(tablename varchar(50) collate nocase,tail varchar(50),n integer,primary key(tablename,tail))")},
        {table, QStringLiteral("xt_codeodd"),
         QStringLiteral("(tablename varchar(50) collate nocase,code varchar(50),n integer,primary key(tablename,code))")},
    };
}

// The BINARY index serves the lookups' collate binary range queries.
QList<SchemaObject> CodeLookupIndexes()
{
    const QString index = QStringLiteral("index");
    QList<SchemaObject> indexes;
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QLatin1String(t.table);
        const QString column = QLatin1String(t.column);
        indexes << SchemaObject{index, QStringLiteral("ix_%1_%2").arg(table, column),
                                QStringLiteral("on %1(%2)").arg(table, column)}
                << SchemaObject{index, QStringLiteral("ix_%1_%2_exact").arg(table, column),
                                QStringLiteral("on %1(%2 collate binary)").arg(table, column)};
    }
    return indexes;
}

QList<SchemaObject> CodeLookupTriggers()
{
    const QString trigger = QStringLiteral("trigger");
    QList<SchemaObject> triggers;
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QLatin1String(t.table);
        const QString column = QLatin1String(t.column);
        // The update trigger fires only when the code column changes, and uncounts the old code
        // before counting the new.
        triggers << SchemaObject{trigger, QStringLiteral("tr_%1_codelookup_insert").arg(table),
                                 QStringLiteral("after insert on %1 begin %2%3 end")
                                     .arg(table, countIn(table, QStringLiteral("new.") + column), seenRow(table))}
                 << SchemaObject{trigger, QStringLiteral("tr_%1_codelookup_delete").arg(table),
                                 QStringLiteral("after delete on %1 begin %2 end")
                                     .arg(table, countOut(table, QStringLiteral("old.") + column))}
                 << SchemaObject{trigger, QStringLiteral("tr_%1_codelookup_update").arg(table),
                                 QStringLiteral("after update of %2 on %1 begin %3%4 end")
                                     .arg(table, column, countOut(table, QStringLiteral("old.") + column),
                                          countIn(table, QStringLiteral("new.") + column))};
    }
    // tails stays the sum of n per table: an update takes old.n and adds new.n, so n=n+1 adds one.
    const QString addTails = QStringLiteral("update xt_codeshape set tails=tails+new.n where tablename=new.tablename;");
    const QString takeTails = QStringLiteral("update xt_codeshape set tails=tails-old.n where tablename=old.tablename;");
    triggers << SchemaObject{trigger, QStringLiteral("tr_xt_codetail_insert"),
                             QStringLiteral("after insert on xt_codetail begin %1 end").arg(addTails)}
             << SchemaObject{trigger, QStringLiteral("tr_xt_codetail_delete"),
                             QStringLiteral("after delete on xt_codetail begin %1 end").arg(takeTails)}
             << SchemaObject{trigger, QStringLiteral("tr_xt_codetail_update"),
                             QStringLiteral("after update on xt_codetail begin %1%2 end").arg(takeTails, addTails)};
    // Any change of lead, startno length or table name rebuilds the counts of every numbered
    // table; is not treats null as a value, so a change to or from null fires too.
    triggers << SchemaObject{
        trigger, QStringLiteral("tr_xt_billconfig_codelookup"),
        QStringLiteral("after update of billmark,separator,startno,tablename "
                       "on xt_billconfig when ifnull(old.billmark,'')||ifnull(old.separator,'') is not "
                       "ifnull(new.billmark,'')||ifnull(new.separator,'') or length(old.startno) is not "
                       "length(new.startno) or old.tablename is not new.tablename begin %1; end")
            .arg(fillStatements().join(QStringLiteral("; ")))};
    return triggers;
}

QStringList CodeCountFill()
{
    return fillStatements();
}

std::optional<QString> HighestAfterPrefix(db::Connection& connection, const CodeLookupRule& rule)
{
    // Wildcards in the prefix, and an empty mark and separator (any code with a digit could
    // hold a date further in), are left to the full read.
    if (rule.lead.isEmpty() || rule.prefix.contains(QLatin1Char('%')) || rule.prefix.contains(QLatin1Char('_'))
        || !covers(connection, rule))
        return std::nullopt;
    const std::optional<QStringList> variants = caseVariants(rule.prefix);
    if (!variants)
        return std::nullopt;
    // SQLite's position just past the prefix: a prefix of 7 characters gives 8.
    const int after = SqlTextLength(rule.prefix) + 1;
    QStringList values;
    db::Query q(connection);
    // Codes starting with the prefix in any case of its letters.
    for (const QString& v : *variants) {
        const std::optional<QString> past = pastPrefix(v);
        if (!past)
            return std::nullopt;
        // Every code in [v, past) starts with v, of the prefix's length, so the greatest code in
        // BINARY order has the greatest rest; limit 1 reads only it.
        q.open(QStringLiteral("select substr(%2,?) as x from %1 where %2 collate binary>=? and %2 collate binary<? "
                              "order by %2 collate binary desc limit 1")
                   .arg(rule.table, rule.column),
               {after, v, *past});
        collect(q, values);
    }
    // Codes holding it further in are among the odd ones; marks are few.
    const QString pattern = QStringLiteral("%") + rule.prefix + QStringLiteral("%");
    // A code holding the prefix past its first character holds the non-empty lead there too, so it
    // was counted in xt_codeodd.
    q.open(QStringLiteral("select max(substr(code,?)) as x from xt_codeodd where tablename=? and code like ?"),
           {after, rule.table, pattern});
    collect(q, values);
    if (rule.marks) {
        q.open(QStringLiteral("select max(substr(code,?)) as x from xt_codemark where tablename=? and code like ?"),
               {after, rule.table, pattern});
        collect(q, values);
    }
    return binaryMax(values);
}

std::optional<QString> HighestTail(db::Connection& connection, const CodeLookupRule& rule)
{
    if (!covers(connection, rule))
        return std::nullopt;
    QStringList values;
    db::Query q(connection);
    // xt_codetail holds every distinct tail, so its max needs no read of the codes.
    q.open(QStringLiteral("select max(tail) as x from xt_codetail where tablename=?"), {rule.table});
    collect(q, values);
    if (rule.marks) {
        q.open(QStringLiteral("select max(substr(code,?)) as x from xt_codemark where tablename=?"),
               {-rule.width, rule.table});
        collect(q, values);
    }
    return binaryMax(values);
}

std::optional<QStringList> CodesStartingWith(db::Connection& connection, const CodeLookupRule& rule)
{
    const std::optional<QString> past = pastPrefix(rule.prefix);
    if (!past || !covers(connection, rule))
        return std::nullopt;
    QStringList codes;
    db::Query q(connection);
    // Exact and case-sensitive, by BINARY range.
    for (q.open(QStringLiteral("select %2 as code from %1 where %2 collate binary>=? and %2 collate binary<?")
                    .arg(rule.table, rule.column),
                {rule.prefix, *past});
         !q.eof(); q.next())
        codes << q.asString(QStringLiteral("code"));
    if (rule.marks)
        for (q.open(QStringLiteral("select code from xt_codemark where tablename=? and substr(code,1,?)=?"),
                    {rule.table, SqlTextLength(rule.prefix), rule.prefix});
             !q.eof(); q.next())
            codes << q.asString(QStringLiteral("code"));
    return codes;
}

int SqlTextLength(const QString& text)
{
    // toUcs4 makes each surrogate pair one code point, so a character outside the BMP counts once.
    return int(text.toUcs4().size());
}
