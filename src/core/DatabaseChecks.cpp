#include "DatabaseChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace {

// The tables of the oldest layout: a file without one of them is no database of this program.
const QStringList ProgramTables = {
    QStringLiteral("ss_sale"),       QStringLiteral("ss_saledetail"), QStringLiteral("aa_company"),
    QStringLiteral("aa_stuclass"),   QStringLiteral("aa_unit"),       QStringLiteral("aa_chargetype"),
    QStringLiteral("aa_remark"),     QStringLiteral("aa_goods"),      QStringLiteral("aa_goodstype"),
    QStringLiteral("aa_staff"),      QStringLiteral("pr_printcfg"),   QStringLiteral("xt_tablekey"),
    QStringLiteral("xt_log"),        QStringLiteral("xt_billconfig"), QStringLiteral("xt_accountset"),
    QStringLiteral("xt_userinfo"),   QStringLiteral("xt_userloginpwd"), QStringLiteral("g_config")};

QString checkRows(db::Connection& connection, const QString& pragma)
{
    db::Query q(connection);
    q.open(pragma);
    QStringList problems;
    for (; !q.eof(); q.next()) {
        const QString line = db::Query::toText(q.value(0));
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems.join(QLatin1Char('\n'));
}

} // namespace

const QStringList& ProgramTableNames()
{
    return ProgramTables;
}

quint32 DatabaseHeaderNumber(const QByteArray& header, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(header.at(at + i));
    return value;
}

QStringList MissingProgramTables(db::Connection& connection)
{
    db::Query q(connection);
    q.open(QStringLiteral("select lower(name) as name from sqlite_master where type='table'"));
    QStringList present;
    for (; !q.eof(); q.next())
        present << q.asString(QStringLiteral("name"));
    QStringList missing;
    for (const QString& table : ProgramTables)
        if (!present.contains(table))
            missing << table;
    return missing;
}

QString ProgramTablesProblem(db::Connection& connection)
{
    const QStringList missing = MissingProgramTables(connection);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("the program's tables are missing: ") + missing.join(QLatin1Char(','));
}

QString IntegrityProblems(db::Connection& connection)
{
    return checkRows(connection, QStringLiteral("pragma integrity_check"));
}

QString QuickCheckProblems(db::Connection& connection)
{
    return checkRows(connection, QStringLiteral("pragma quick_check"));
}

QString SoundDatabaseProblem(db::Connection& connection)
{
    const QString notOurs = ProgramTablesProblem(connection);
    return notOurs.isEmpty() ? IntegrityProblems(connection) : notOurs;
}

QString SoundDatabaseProblem(const QString& path)
{
    try {
        db::Connection c;
        c.open(path, db::OpenMode::ReadWrite);
        return SoundDatabaseProblem(c);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}
