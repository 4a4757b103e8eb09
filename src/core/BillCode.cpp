#include "BillCode.h"

#include "CodeLookup.h"
#include "CodeMarks.h"
#include "ShareDM.h"
#include "TakenCodes.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/sys/Clock.h"

#include <QRegularExpression>
#include <optional>

namespace {

struct Rule
{
    QString mark;
    QString codeType;
    QString separator;
    int width = 0;
    QString table;
    bool dateSeparator = false;
    bool perPrefix = false; // notype: the sequence runs only over codes holding the prefix
};

Rule readRule(db::Query& q, int ruleId)
{
    q.open(QStringLiteral("select * from xt_billconfig where billconfigid=?"), {ruleId});
    Rule r;
    if (q.eof())
        return r; // an empty rule: the table name is empty and the next query fails
    r.mark = q.asString(QStringLiteral("billmark"));
    r.codeType = q.asString(QStringLiteral("codetype"));
    r.separator = q.asString(QStringLiteral("separator"));
    r.width = SqlTextLength(q.asString(QStringLiteral("startno")));
    r.table = q.asString(QStringLiteral("tablename"));
    r.dateSeparator = q.asBool(QStringLiteral("dateseparator"));
    r.perPrefix = q.asBool(QStringLiteral("notype"));
    return r;
}

QString prefixOf(const Rule& r, const QDate& today)
{
    const QString yyyy = today.toString(QStringLiteral("yyyy"));
    const QString mm = today.toString(QStringLiteral("MM"));
    const QString dd = today.toString(QStringLiteral("dd"));
    const QString ds = r.dateSeparator ? r.separator : QString();
    const QString& s = r.separator;
    if (r.codeType == QStringLiteral("年"))
        return r.mark + s + yyyy + s;
    if (r.codeType == QStringLiteral("年月"))
        return r.mark + s + yyyy + ds + mm + s;
    if (r.codeType == QStringLiteral("月年"))
        return r.mark + s + mm + ds + yyyy + s;
    if (r.codeType == QStringLiteral("年月日"))
        return r.mark + s + yyyy + ds + mm + ds + dd + s;
    if (r.codeType == QStringLiteral("月日年"))
        return r.mark + s + mm + ds + dd + ds + yyyy + s;
    return r.mark + s;
}

// Only plain identifiers may be put into the statement as table and column names.
void checkIdentifier(const QString& name)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch())
        throw db::DbError(QStringLiteral("编号规则的表名无效：%1").arg(name));
}

// The trailing run of digits of a text, as a number; -1 when the text ends in no digit.
qint64 trailingNumber(const QString& text)
{
    int start = int(text.size());
    while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
        --start;
    if (start == text.size())
        return -1;
    const QString digits = text.mid(start).right(18); // keep it within a 64-bit integer
    return digits.toLongLong();
}

} // namespace

QString NextBillCode(db::Connection& connection, int ruleId)
{
    const QDate today = sys::today();
    db::Query q(connection);
    const Rule r = readRule(q, ruleId);
    checkIdentifier(r.table);
    const QString column = r.table.left(3).compare(QLatin1String("aa_"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("tablecode")
        : QStringLiteral("billcode");
    const QString prefix = prefixOf(r, today);

    // The codes to continue from: those stored and the marks of those that left the table.
    // The lookups read indexes and kept counts; a file or rule they do not cover is read whole.
    const bool marks = HasCodeMarks(connection);
    const QString source = marks
        ? QStringLiteral("(select %1 as code from %2 union all select code from xt_codemark where tablename=?)")
              .arg(column, r.table)
        : QStringLiteral("(select %1 as code from %2)").arg(column, r.table);
    const db::Params sourceParams = marks ? db::Params{r.table} : db::Params{};
    const CodeLookupRule lookup{r.table, column, r.mark + r.separator, prefix, r.width, marks};

    std::optional<QString> found;
    if (prefix.isEmpty()) {
        // The code column compares without case, so its index gives the highest stored code.
        q.open(QStringLiteral("select max(code collate nocase) as maxbillcode from (select max(%1) as code from %2%3)")
                   .arg(column, r.table,
                        marks ? QStringLiteral(" union all select code from xt_codemark where tablename=?") : QString()),
               sourceParams);
        found = q.eof() ? QString() : q.asString(QStringLiteral("maxbillcode"));
    } else if (r.perPrefix) {
        found = HighestAfterPrefix(connection, lookup);
        if (!found) {
            const QString pattern = QStringLiteral("%") + prefix + QStringLiteral("%");
            q.open(QStringLiteral("select max(substr(code,?)) as maxbillcode from %1 where code like ?").arg(source),
                   db::Params{SqlTextLength(prefix) + 1} + sourceParams + db::Params{pattern});
        }
    } else {
        found = HighestTail(connection, lookup);
        if (!found)
            q.open(QStringLiteral("select max(substr(code,?)) as maxbillcode from ") + source,
                   db::Params{-r.width} + sourceParams);
    }
    QString highest = found ? *found : q.eof() ? QString() : q.asString(QStringLiteral("maxbillcode"));
    if (highest.size() < r.width)
        highest = QString(r.width - highest.size(), QLatin1Char('0')) + highest;
    // A highest value that ends in no digit (a hand-typed code) counts as sequence 0.
    const qint64 read = std::max<qint64>(0, trailingNumber(highest.right(r.width)));
    qint64 number = read < 1 ? 1 : read + 1;

    // The text maximum misses numbers that outgrew the width ("100" sorts below "99"), short
    // hand-typed codes, and codes below a hand-typed one that sorts above all others: a taken
    // code continues after the highest number of the codes that start with the prefix, and
    // each code found so is checked again until one is free.
    TakenCodes taken(connection, r.table, column, r.width, marks);
    if (taken.isTaken(prefix, number)) {
        std::optional<QStringList> sharing = CodesStartingWith(connection, lookup);
        if (!sharing) {
            sharing.emplace();
            for (q.open(QStringLiteral("select code from %1 where substr(code,1,?)=?").arg(source),
                        sourceParams + db::Params{SqlTextLength(prefix), prefix});
                 !q.eof(); q.next())
                sharing->append(q.asString(QStringLiteral("code")));
        }
        qint64 best = 0;
        for (const QString& stored : *sharing)
            best = std::max(best, trailingNumber(stored.mid(prefix.size())));
        number = taken.firstFree(prefix, best + 1);
    }
    return CodeWithNumber(prefix, number, r.width);
}

QString NextBillCode(int rule)
{
    if (!ShareDM1)
        throw db::DbError(QStringLiteral("数据库未连接"));
    return NextBillCode(ShareDM1->ShareConn, rule);
}
