#include "CoreFixture.h"
#include "core/BillCode.h"
#include "core/SchemaUpgrade.h"
#include "core/shell/DatabaseMaintenance.h"
#include "platform/db/Transaction.h"

#include <QRandomGenerator>
#include <QRegularExpression>

// The next code found by scanning every stored code and mark: the way codes were handed out
// before lookups went through indexes. Whatever the stored codes, the lookups must agree.
namespace scan {

qint64 trailingNumber(const QString& text)
{
    int start = int(text.size());
    while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
        --start;
    if (start == text.size())
        return -1;
    return text.mid(start).right(18).toLongLong();
}

QString sequenceText(qint64 number, int width)
{
    const QString digits = QString::number(number);
    return digits.size() >= width ? digits : QString(width - digits.size(), QLatin1Char('0')) + digits;
}

QString nextCode(db::Connection& connection, int ruleId, const QDate& today)
{
    db::Query q(connection);
    q.open(QStringLiteral("select * from xt_billconfig where billconfigid=?"), {ruleId});
    const QString mark = q.asString(QStringLiteral("billmark"));
    const QString type = q.asString(QStringLiteral("codetype"));
    const QString s = q.asString(QStringLiteral("separator"));
    const int width = int(q.asString(QStringLiteral("startno")).size());
    const QString table = q.asString(QStringLiteral("tablename"));
    const QString ds = q.asBool(QStringLiteral("dateseparator")) ? s : QString();
    const bool perPrefix = q.asBool(QStringLiteral("notype"));
    const QString yyyy = today.toString(QStringLiteral("yyyy"));
    const QString mm = today.toString(QStringLiteral("MM"));
    const QString dd = today.toString(QStringLiteral("dd"));
    QString prefix = mark + s;
    if (type == QStringLiteral("年"))
        prefix = mark + s + yyyy + s;
    else if (type == QStringLiteral("年月"))
        prefix = mark + s + yyyy + ds + mm + s;
    else if (type == QStringLiteral("月年"))
        prefix = mark + s + mm + ds + yyyy + s;
    else if (type == QStringLiteral("年月日"))
        prefix = mark + s + yyyy + ds + mm + ds + dd + s;
    else if (type == QStringLiteral("月日年"))
        prefix = mark + s + mm + ds + dd + ds + yyyy + s;
    const QString column = table.startsWith(QLatin1String("aa_")) ? QStringLiteral("tablecode") : QStringLiteral("billcode");
    const QString source =
        QStringLiteral("(select %1 as code from %2 union all select code from xt_codemark where tablename=?)")
            .arg(column, table);
    const db::Params sourceParams{table};

    if (prefix.isEmpty())
        q.open(QStringLiteral("select max(code collate nocase) as maxbillcode from ") + source, sourceParams);
    else if (perPrefix)
        q.open(QStringLiteral("select max(substr(code,?)) as maxbillcode from %1 where code like ?").arg(source),
               db::Params{int(prefix.size()) + 1} + sourceParams + db::Params{QStringLiteral("%") + prefix + QStringLiteral("%")});
    else
        q.open(QStringLiteral("select max(substr(code,?)) as maxbillcode from ") + source, db::Params{-width} + sourceParams);
    QString highest = q.eof() ? QString() : q.asString(QStringLiteral("maxbillcode"));
    if (highest.size() < width)
        highest = QString(width - highest.size(), QLatin1Char('0')) + highest;
    const qint64 read = std::max<qint64>(0, trailingNumber(highest.right(width)));
    QString code = prefix + sequenceText(read < 1 ? 1 : read + 1, width);

    q.open(QStringLiteral("select count(*) as n from %1 where code=? collate nocase").arg(source),
           sourceParams + db::Params{code});
    bool taken = q.asInt(QStringLiteral("n")) > 0;
    if (!taken) {
        q.open(QStringLiteral("select count(*) as n from xt_codemark where tablename=? and head=? and code>=?"),
               {table, code.left(code.size() - width), code});
        taken = q.asInt(QStringLiteral("n")) > 0;
    }
    if (taken) {
        q.open(QStringLiteral("select code from %1 where substr(code,1,?)=?").arg(source),
               sourceParams + db::Params{int(prefix.size()), prefix});
        qint64 best = 0;
        for (; !q.eof(); q.next())
            best = std::max(best, trailingNumber(q.asString(QStringLiteral("code")).mid(prefix.size())));
        code = prefix + sequenceText(best + 1, width);
    }
    return code;
}

} // namespace scan

namespace {

struct RuleShape
{
    const char* mark;
    const char* type;
    const char* sep;
    const char* startno;
    bool dateSep;
    bool perPrefix;
};

// Every date pattern, with and without a per-prefix sequence, marks of mixed case, empty
// marks and separators, and the widths that overflow soonest.
const RuleShape Shapes[] = {
    {"SJ", "年月日", "", "0001", false, true},   {"SJ", "年月日", "", "0001", false, false},
    {"SJ", "年", "-", "0001", true, true},       {"sJ", "年", "-", "01", false, false},
    {"SJ", "年月", "-", "0001", true, true},     {"SJ", "年月", ".", "001", false, true},
    {"SJ", "月年", "-", "0001", true, true},     {"Sj", "月年", "", "01", false, false},
    {"SJ", "月日年", "-", "0001", true, true},   {"SJ", "月日年", "", "0001", false, false},
    {"SJ", "自定义", "", "0001", false, true},   {"SJ", "自定义", "-", "001", false, false},
    {"", "年月日", "", "0001", false, true},     {"", "年", "", "01", false, true},
    {"", "年月", "-", "0001", true, true},       {"", "自定义", "", "0001", false, true},
    {"", "自定义", "", "01", false, false},      {"a_", "年", "", "0001", false, true},
    {"收据", "年月", "", "0001", false, true},   {"17", "自定义", "", "0001", false, true},
    {"XY", "其它", "", "00000001", false, false},
};

// Codes around the shapes the rules make: today's and other dates, both cases of the mark,
// out-of-width and short numbers, the prefix inside a code, letters, wildcards, empty codes.
QString randomCode(QRandomGenerator& rng)
{
    static const QStringList marks = {"SJ", "sj", "Sj", "sJ", "", "XY", "S", "a_", "aB", "收据", "17", "x"};
    static const QStringList seps = {"", "", "-", "."};
    static const QStringList dates = {"2017",     "201704",   "20170412", "0412",    "04122017", "042017",
                                      "2017-04",  "2017.04",  "04-12-2017", "2016", "201703", "20170411",
                                      "2017-04-12", "04-2017", "12",      ""};
    static const QStringList tails = {"0001", "0009", "0010", "9999", "10000", "99", "100", "1",   "",
                                      "001A", "A",    "_1",   "0000", "00000001", "12345678901234567890", "%"};
    const auto pick = [&](const QStringList& l) { return l.at(int(rng.bounded(quint32(l.size())))); };
    const int shape = int(rng.bounded(10u));
    if (shape == 0) // the prefix inside a hand-typed code
        return pick(tails) + pick(marks) + pick(seps) + pick(dates) + pick(seps) + pick(tails);
    if (shape == 1) // digits only
        return pick(dates) + pick(tails);
    QString code = pick(marks) + pick(seps) + pick(dates) + pick(seps) + pick(tails);
    if (shape == 2)
        code = code.left(int(rng.bounded(quint32(code.size()) + 1)));
    return code;
}

} // namespace

class BillCodeSameCodes : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        RunSchemaUpgrade();
    }
    void setRule(int id, const RuleShape& r)
    {
        db::Query q(conn());
        q.execute("update xt_billconfig set billmark=?,codetype=?,separator=?,startno=?,dateseparator=?,notype=? "
                  "where billconfigid=?",
                  {QString::fromUtf8(r.mark), QString::fromUtf8(r.type), QString::fromUtf8(r.sep),
                   QString::fromUtf8(r.startno), r.dateSep, r.perPrefix, id});
    }
    // Stores the codes as receipts and students; some leave again (deleted or renumbered) and
    // stay behind as marks.
    void store(const QStringList& codes, QRandomGenerator& rng)
    {
        db::Transaction tx(conn());
        db::Query q(conn());
        for (const QString& code : codes) {
            q.execute("insert into ss_sale(saleid,billcode) values((select ifnull(max(saleid),0)+1 from ss_sale),?)",
                      {code});
            q.execute("insert into aa_company(companyid,tablecode) "
                      "values((select ifnull(max(companyid),0)+1 from aa_company),?)",
                      {code});
        }
        const int leaving = int(codes.size()) / 5;
        for (int i = 0; i < leaving; ++i) {
            const qint64 id = qint64(rng.bounded(quint32(codes.size()))) + 1;
            if (rng.bounded(2u))
                q.execute("delete from ss_sale where saleid=?", {id});
            else
                q.execute("update aa_company set tablecode=? where companyid=?", {QStringLiteral("改%1").arg(id), id});
        }
        tx.commit();
    }
    void empty()
    {
        db::Transaction tx(conn());
        conn().execute("delete from ss_sale");
        conn().execute("delete from aa_company");
        conn().execute("delete from xt_codemark");
        tx.commit();
    }
    // The lookups agree with the scan for every rule shape, receipts and students alike.
    void expectSameCodes(const QString& what)
    {
        db::Transaction rulesOnTrial(conn()); // rolled back: the shipped rules stay
        // First under the rules as they are, whose lookups were kept up by every change so far.
        for (int rule : {1, 2, 3, 4})
            EXPECT_EQ(NextBillCode(rule), scan::nextCode(conn(), rule, clock.today())) << what.toStdString();
        for (const RuleShape& shape : Shapes) {
            for (int rule : {2, 4}) {
                setRule(rule, shape);
                EXPECT_EQ(NextBillCode(rule), scan::nextCode(conn(), rule, clock.today()))
                    << what.toStdString() << " rule " << rule << " mark " << shape.mark << " " << shape.type << " sep '"
                    << shape.sep << "' " << shape.startno << " ds " << shape.dateSep << " perPrefix " << shape.perPrefix;
            }
        }
    }
    struct Clock : testing_support::ScopedClock
    {
        Clock() : ScopedClock(QDateTime(QDate(2017, 4, 12), QTime(9, 0))) {}
        QDate today() const { return QDate(2017, 4, 12); }
    } clock;
};

TEST_F(BillCodeSameCodes, HandPickedStoredCodes)
{
    const QStringList sets[] = {
        {},
        {""},
        {"SJ201704120007", "sj201704120009", "SJ20170412000A", "SJ201704119999"},
        {"SJ20170412", "SJ2017041", "9", "SJ201704120001"},
        {"SJ-2017-0099", "SJ-2017-0100", "SJ-2017-99", "SJ-2017-100", "SJ-2017-9999", "SJ-2017-10000"},
        {"XSJ-2017-04-0050", "001SJ20170412", "手工SJ201704129999", "SJ-2017-04-0003"},
        {"20162017", "2017", "20170001", "120170412", "04122017"},
        {"SJ-0001", "sj-0002", "SJ-000a", "SJ-000_", "SJ-0002"},
        {"XY00000009", "XY100000000", "XY0001", "xy0002"},
        {"a_20170005", "ab20170009", "AB20170010", "a_2017-0004"},
        {"收据2017040003", "收据20170499", "x收据2017040100"},
        {"170001", "1717", "1700a", "1701"},
    };
    QRandomGenerator rng(7);
    int n = 0;
    for (const QStringList& codes : sets) {
        empty();
        store(codes, rng);
        expectSameCodes(QStringLiteral("set %1").arg(n++));
    }
}

TEST_F(BillCodeSameCodes, RandomStoredCodes)
{
    QRandomGenerator rng(20170412);
    for (int round = 0; round < 12; ++round) {
        empty();
        QStringList codes;
        const int size = 1 + int(rng.bounded(120u));
        for (int i = 0; i < size; ++i)
            codes << randomCode(rng);
        store(codes, rng);
        expectSameCodes(QStringLiteral("round %1: %2").arg(round).arg(codes.join(QLatin1Char(' '))));
    }
}

TEST_F(BillCodeSameCodes, AfterClearingAndRepair)
{
    QRandomGenerator rng(412);
    QStringList codes;
    for (int i = 0; i < 80; ++i)
        codes << randomCode(rng);
    store(codes, rng);
    ASSERT_TRUE(RepairDatabase(conn()));
    expectSameCodes(QStringLiteral("after repair"));
    ASSERT_TRUE(ClearDatabase(conn()));
    expectSameCodes(QStringLiteral("after clearing"));
    store(codes.mid(0, 30), rng);
    expectSameCodes(QStringLiteral("stored after clearing"));
}
