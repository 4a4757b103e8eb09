#include "CodeMarks.h"

#include "platform/db/Query.h"

namespace {

// Ends an insert into xt_codemark: a mark is only ever raised, never lowered.
const QString RaiseMark = QStringLiteral(
    " on conflict(tablename,head) do update set code=excluded.code where excluded.code>xt_codemark.code");

// The head of a code: the code without the sequence width of its table's rule.
QString headOf(const QString& table, const QString& code)
{
    return QStringLiteral("substr(%2,1,max(length(%2)-ifnull((select length(startno) from xt_billconfig "
                          "where tablename='%1'),0),0))")
        .arg(table, code);
}

// Keeps the old code as the mark of its prefix when it is above the one kept. The prefix is
// the code without the rule's sequence width, so one row stands for a whole day, month or
// year of codes; a code of another length gets a row of its own.
QString markStatement(const QString& table, const QString& column)
{
    const QString old = QStringLiteral("old.") + column;
    return QStringLiteral("insert into xt_codemark(tablename,head,code)values('%1',%2,%3)").arg(table, headOf(table, old), old)
        + RaiseMark + QLatin1Char(';');
}

} // namespace

QStringList CodeMarkSchema()
{
    QStringList statements = {QStringLiteral(
        "create table xt_codemark (tablename varchar(50) collate nocase,head varchar(50),code varchar(50),"
        "primary key(tablename,head))")};
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QString::fromLatin1(t.table);
        const QString column = QString::fromLatin1(t.column);
        const QString mark = markStatement(table, column);
        statements << QStringLiteral("create trigger tr_%1_codemark_delete after delete on %1 when ifnull(old.%2,'')<>'' "
                                     "begin %3 end")
                          .arg(table, column, mark)
                   << QStringLiteral("create trigger tr_%1_codemark_update after update of %2 on %1 "
                                     "when ifnull(old.%2,'')<>'' and old.%2 is not new.%2 begin %3 end")
                          .arg(table, column, mark);
    }
    return statements;
}

QString DeletedReceiptMarksStatement()
{
    return QStringLiteral("insert into xt_codemark(tablename,head,code) select 'ss_sale',head,max(billcode) from "
                          "(select billcode,%1 as head from xt_log where opcontent like '【删除】单据%' "
                          "and ifnull(billcode,'')<>'') where true group by head")
               .arg(headOf(QStringLiteral("ss_sale"), QStringLiteral("billcode")))
        + RaiseMark;
}

bool HasCodeMarks(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select count(*) as n from sqlite_master where type='table' and name='xt_codemark'"));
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
    QList<CodeMark> marks;
    auto collect = [&](const QString& sql) {
        try {
            db::Query q(connection);
            for (q.open(sql); !q.eof(); q.next())
                marks.append({q.asString(QStringLiteral("tablename")), q.asString(QStringLiteral("head")),
                              q.asString(QStringLiteral("code"))});
        } catch (const std::exception&) {
        }
    };
    collect(QStringLiteral("select tablename,head,code from xt_codemark")); // none in an older file
    for (const NumberedTable& t : NumberedTables) {
        const QString table = QString::fromLatin1(t.table);
        const QString column = QString::fromLatin1(t.column);
        collect(QStringLiteral("select '%1' as tablename,head,max(code) as code from "
                               "(select %2 as code,%3 as head from %1 where ifnull(%2,'')<>'') group by head")
                    .arg(table, column, headOf(table, column)));
    }
    return marks;
}

void KeepCodesTaken(db::Connection& connection, const QList<CodeMark>& marks)
{
    db::Query q(connection);
    if (!HasCodeMarks(connection)) {
        for (const QString& sql : CodeMarkSchema())
            q.execute(sql);
        q.execute(DeletedReceiptMarksStatement());
    }
    for (const CodeMark& m : marks)
        q.execute(QStringLiteral("insert into xt_codemark(tablename,head,code)values(?,?,?)") + RaiseMark,
                  {m.table, m.head, m.code});
}
