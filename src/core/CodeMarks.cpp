/*
 * Builds the SQL that keeps xt_codemark, the highest codes a numbered table has held, so a code
 * deleted or changed still counts as taken. Codes are grouped by head, the code without its rule's
 * sequence width; per head, kind 0 keeps the highest text, kind 1 the highest code whose trailing
 * digits fill the width, kind 2 of the others the one with the highest trailing number. Triggers
 * on each numbered table add the leaving code, and every insert ends in RaiseMark so a mark only
 * rises. CodesTaken and KeepCodesTaken carry marks from one file into another.
 */
#include "CodeMarks.h"

#include "TakenCodes.h"
#include "platform/db/Query.h"

namespace {

// The number of a code as the numbering reads it: its trailing run of digits (0 for none).
QString numberOf(const QString& code)
{
    // rtrim strips the trailing digits: "AB-0042" leaves "AB-" (3), substr from 4 gives "0042",
    // cast 42; "AB" gives '' and 0.
    return QStringLiteral("cast(substr(%1,length(rtrim(%1,'0123456789'))+1) as integer)").arg(code);
}

// Ends an insert into xt_codemark: a mark is only ever raised, never lowered; kind 2 by its
// number, the others as text.
const QString RaiseMark = QStringLiteral(" on conflict(tablename,head,kind) do update set code=excluded.code where "
                                         "case when excluded.kind=2 then %1>%2 else excluded.code>xt_codemark.code end")
                              .arg(numberOf(QStringLiteral("excluded.code")), numberOf(QStringLiteral("xt_codemark.code")));

// The sequence width of the table's rule.
QString widthOf(const QString& table)
{
    return QStringLiteral("ifnull((select length(startno) from xt_billconfig where tablename='%1'),0)").arg(table);
}

// The head of a code: the code without the sequence width of its table's rule.
QString headOf(const QString& table, const QString& code)
{
    // max(...,0) gives a code shorter than the width an empty head; "AB-0042" with width 4 gives
    // "AB-".
    return QStringLiteral("substr(%2,1,max(length(%2)-%1,0))").arg(widthOf(table), code);
}

// The marks of a set of codes of the table (`codes` selects them as "code"): per head, the
// highest of each kind, as rows (tablename, head, kind, code). A code whose trailing digits
// reach into its head has a sequence part of digits only (kind 1).
QString marksOf(const QString& table, const QString& codes)
{
    const QString each = QStringLiteral("select code collate binary as c,%1 as h,"
                                        "length(code)-length(rtrim(code,'0123456789')) as d,%2 as r,%3 as w "
                                        "from (%4) where ifnull(code,'')<>''")
                             .arg(headOf(table, QStringLiteral("code")), numberOf(QStringLiteral("code")),
                                  widthOf(table), codes);
    // For kind 2 SQLite takes the bare column c from the row holding max(r): of "A-9" and "A-10"
    // with width 4, both of head '', kind 2 keeps "A-10" while kind 0 keeps "A-9".
    return QStringLiteral("select '%1' as tablename,h as head,0 as kind,max(c) as code from (%2) group by h "
                          "union all select '%1',h,1,max(c) from (%2) where d>=w group by h "
                          "union all select '%1',h,2,c from (select h,c,max(r) from (%2) where d<w group by h)")
        .arg(table, each);
}

// The marks of one code `x` of the table: as the highest text of its head and as the highest
// of its kind, 1 or 2. A trigger's single code needs no grouping.
QString marksOfOne(const QString& table, const QString& x)
{
    const QString one = QStringLiteral("select %1 collate binary as c,%2 as h,"
                                       "length(%1)-length(rtrim(%1,'0123456789'))>=%3 as digitsOnly")
                            .arg(x, headOf(table, x), widthOf(table));
    // digitsOnly is 1 or 0, so 2-digitsOnly picks kind 1 or 2 by the same d>=w test as marksOf.
    return QStringLiteral("select '%1',h,0,c from (%2) union all select '%1',h,2-digitsOnly,c from (%2)").arg(table, one);
}

QString insertMarks(const QString& marks)
{
    // SQLite needs a where clause on an insert-select before on conflict, or it parses on as a
    // join constraint.
    return QStringLiteral("insert into xt_codemark(tablename,head,kind,code) select * from (%1) where true").arg(marks)
        + RaiseMark;
}

QString triggerName(const QString& table, const char* event)
{
    return QStringLiteral("tr_%1_codemark_%2").arg(table, QLatin1String(event));
}

} // namespace

QString SchemaObject::statement() const
{
    return QStringLiteral("create %1 %2%3 %4")
        .arg(type, type == QLatin1String("index") ? QStringLiteral("if not exists ") : QString(), name, body);
}

QString SchemaObject::keptText() const
{
    // The text SQLite keeps: opening keywords upper-cased, no if not exists.
    return QStringLiteral("CREATE %1 %2 %3").arg(type.toUpper(), name, body);
}

QStringList StatementsOf(const QList<SchemaObject>& objects)
{
    QStringList statements;
    for (const SchemaObject& o : objects)
        statements << o.statement();
    return statements;
}

SchemaObject CodeMarkTable()
{
    // RaiseMark's on conflict target needs this key; without it each such insert fails.
    return {QStringLiteral("table"), QStringLiteral("xt_codemark"),
            QStringLiteral("(tablename varchar(50) collate nocase,head varchar(50),kind integer,code varchar(50),"
                           "primary key(tablename,head,kind))")};
}

QList<SchemaObject> CodeMarkTriggers()
{
    const QString trigger = QStringLiteral("trigger");
    QList<SchemaObject> triggers;
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QString::fromLatin1(t.table);
        const QString column = QString::fromLatin1(t.column);
        // The code that leaves is kept as a mark when it is above the one kept for its head.
        const QString mark = insertMarks(marksOfOne(table, QStringLiteral("old.") + column));
        triggers << SchemaObject{trigger, triggerName(table, "delete"),
                                 QStringLiteral("after delete on %1 when ifnull(old.%2,'')<>'' begin %3; end")
                                     .arg(table, column, mark)}
                 << SchemaObject{trigger, triggerName(table, "update"),
                                 QStringLiteral("after update of %2 on %1 "
                                                "when ifnull(old.%2,'')<>'' and old.%2 is not new.%2 begin %3; end")
                                     .arg(table, column, mark)};
    }
    return triggers;
}

QStringList CodeMarkSchema()
{
    return StatementsOf(QList<SchemaObject>{CodeMarkTable()} + CodeMarkTriggers());
}

QStringList CodeMarkRemake()
{
    // Reinserting through RaiseMark leaves, of rows that now share a key, only the highest; the
    // triggers sit on the numbered tables and survive the drop.
    return QStringList{QStringLiteral("create temp table codemark_kept as select tablename,head,kind,code from xt_codemark"),
                       QStringLiteral("drop table xt_codemark"), CodeMarkTable().statement(),
                       QStringLiteral("insert into xt_codemark(tablename,head,kind,code) select tablename,head,kind,code "
                                      "from temp.codemark_kept where true")
                           + RaiseMark,
                       QStringLiteral("drop table temp.codemark_kept")}
        + TakenCodesSchema();
}

QStringList CodeMarkReshape()
{
    QStringList statements;
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QString::fromLatin1(t.table);
        // Dropped first, because CodeMarkTriggers creates them again without if not exists.
        statements << QStringLiteral("drop trigger if exists ") + triggerName(table, "delete")
                   << QStringLiteral("drop trigger if exists ") + triggerName(table, "update");
    }
    // The old table has no kind, so only the codes are kept and the marks worked out again.
    statements << QStringLiteral("create temp table codemark_before as select tablename,code from xt_codemark")
               << QStringLiteral("drop table xt_codemark") << CodeMarkTable().statement();
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QString::fromLatin1(t.table);
        statements << insertMarks(
            marksOf(table, QStringLiteral("select code from temp.codemark_before where tablename='%1'").arg(table)));
    }
    return statements + QStringList{QStringLiteral("drop table temp.codemark_before")} + StatementsOf(CodeMarkTriggers());
}

QString DeletedReceiptMarksStatement()
{
    return insertMarks(marksOf(QStringLiteral("ss_sale"),
                               QStringLiteral("select billcode as code from xt_log where opcontent like '【删除】单据%'")));
}

bool HasCodeMarks(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select count(*) as n from sqlite_master where type='table' and name='xt_codemark'"));
    return q.asInt(QStringLiteral("n")) > 0;
}

bool HasCodeMarkKinds(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select count(*) as n from pragma_table_info('xt_codemark') where name='kind'"));
    return q.asInt(QStringLiteral("n")) > 0;
}

void ForgetCodeMarks(db::Connection& connection, const QStringList& tables)
{
    if (!HasCodeMarks(connection))
        return;
    db::Query q(connection);
    for (const QString& table : tables)
        q.execute(QStringLiteral("delete from xt_codemark where tablename=?"), {table});
}

QList<CodeMark> CodesTaken(db::Connection& connection)
{
    bool marks = false;
    // A failing check means no marks, and a failing table is skipped, so the list may be partial.
    try {
        marks = HasCodeMarks(connection);
    } catch (const std::exception&) {
    }
    QList<CodeMark> taken;
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QString::fromLatin1(t.table);
        QString codes = QStringLiteral("select %1 as code from %2").arg(QLatin1String(t.column), table);
        if (marks)
            codes += QStringLiteral(" union all select code from xt_codemark where tablename='%1'").arg(table);
        try {
            db::Query q(connection);
            for (q.open(marksOf(table, codes)); !q.eof(); q.next())
                taken.append({table, q.asString(QStringLiteral("head")), q.asInt(QStringLiteral("kind")),
                              q.asString(QStringLiteral("code"))});
        } catch (const std::exception&) {
        }
    }
    return taken;
}

void KeepCodesTaken(db::Connection& connection, const QList<CodeMark>& marks)
{
    db::Query q(connection);
    QStringList layout;
    // A new table gets triggers and marks from the deletion log; one without kind is reshaped.
    if (!HasCodeMarks(connection))
        layout = CodeMarkSchema() + QStringList{DeletedReceiptMarksStatement()};
    else if (!HasCodeMarkKinds(connection))
        layout = CodeMarkReshape();
    for (const QString& sql : layout)
        q.execute(sql);
    // RaiseMark keeps a mark already higher in this file.
    for (const CodeMark& m : marks)
        q.execute(QStringLiteral("insert into xt_codemark(tablename,head,kind,code)values(?,?,?,?)") + RaiseMark,
                  {m.table, m.head, m.kind, m.code});
}
