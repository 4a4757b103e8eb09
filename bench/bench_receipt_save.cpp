// Receipt routines: capital figures, amount formatting and the formula per call, and the
// receipt save into a file that already holds 100,000 receipts and 500,000 lines, beside
// the same statements issued through the raw SQLite C API.
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "receipts/entry/AmountFormula.h"
#include "receipts/entry/AmountText.h"
#include "receipts/entry/ReceiptWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Formats the amount in capital figures. The input rises by 0.01 each iteration, so no two calls
// get the same amount.
void BM_AmtToCN(benchmark::State& state)
{
    double v = 12345.67;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AmtToCN(v));
        v += 0.01;
    }
}
BENCHMARK(BM_AmtToCN);

void BM_FormatAmount(benchmark::State& state)
{
    // 2.675 has no exact binary double, so the two-decimal formatting starts just below a half.
    // The input then moves by 0.001 per call.
    double v = 2.675;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatAmount(v, 2));
        v += 0.001;
    }
}
BENCHMARK(BM_FormatAmount);

void BM_EvaluateFormula(benchmark::State& state)
{
    // The same formula string is evaluated on every call.
    const QString f = QStringLiteral("3*12.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateFormula(f));
}
BENCHMARK(BM_EvaluateFormula);

// The shipped file, upgraded, filled with receipts of five lines each: numbered as the
// shipped rule numbers them (mark, date, four digits), a few hundred a day.
struct BigDatabase
{
    // dir is declared before path, so it exists when the constructor builds the path. Its
    // destructor deletes the folder and the file in it.
    QTemporaryDir dir;
    QString path;

    // Copies and upgrades the shipped file, then writes every receipt and its lines inside a
    // single begin/commit. This spares 100,000 receipts a commit each.
    explicit BigDatabase(int receipts = 100000)
    {
        path = dir.filePath(QStringLiteral("velmodata18.0.mdb"));
        QFile::copy(QStringLiteral(SR_SHIPPED_DB), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection c;
        c.open(path);
        RunSchemaUpgrade(c);
        sqlite3* h = c.handle();
        sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* sale = nullptr;
        sqlite3_stmt* detail = nullptr;
        sqlite3_prepare_v2(h, "insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,sex,stuclassname,"
                              "totalamt,cnamt,f1,j1,y1,s1,b1) values(?,0,?,?,'op',?,'男','一班',100,'壹佰元整','0','0','0','0','1')",
                           -1, &sale, nullptr);
        sqlite3_prepare_v2(h, "insert into ss_saledetail(saleid,saledetailid,tablecode,name,qty,price,amt,f1,j1,y1,s1)"
                              " values(?,?,?,'项目',1,20,20,'0','0','0','2')",
                           -1, &detail, nullptr);
        for (int s = 1; s <= receipts; ++s) {
            // The date advances one day per 300 receipts. For example, s from 1 to 299 falls on
            // 2020-01-01 and s = 300 on 2020-01-02.
            const QDate day = QDate(2020, 1, 1).addDays(s / 300);
            const QByteArray date = day.toString(Qt::ISODate).toUtf8();
            // The code is SJ, the date and s % 300 + 1 padded to four digits. For example, s = 301
            // gives SJ202001020002. The date and the suffix advance on the same 300-step cycle, so
            // no two codes repeat.
            const QByteArray code = "SJ" + day.toString(QStringLiteral("yyyyMMdd")).toUtf8()
                + QByteArray::number(s % 300 + 1).rightJustified(4, '0');
            // Cycles through 5000 distinct student names.
            const QByteArray name = "学员" + QByteArray::number(s % 5000);
            sqlite3_bind_int(sale, 1, s);
            sqlite3_bind_text(sale, 2, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sale, 3, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(sale, 4, name.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(sale);
            sqlite3_reset(sale);
            for (int l = 0; l < 5; ++l) {
                const QByteArray item = "X0" + QByteArray::number(l);
                sqlite3_bind_int(detail, 1, s);
                // Line ids run contiguously from 1 to receipts * 5. For example, s = 2 takes ids 6
                // to 10.
                sqlite3_bind_int(detail, 2, (s - 1) * 5 + l + 1);
                sqlite3_bind_text(detail, 3, item.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(detail);
                sqlite3_reset(detail);
            }
        }
        sqlite3_finalize(sale);
        sqlite3_finalize(detail);
        // Stores the highest keys written, so the next key taken for ss_sale or ss_saledetail
        // follows them.
        sqlite3_exec(h, QStringLiteral("insert or replace into xt_tablekey(tablename,maxkey) values('ss_sale',%1),"
                                       "('ss_saledetail',%2)").arg(receipts).arg(receipts * 5).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        // Adds the one student, the five goods X00 to X04 and the class that fiveLines names, so
        // the save's lookups find rows.
        sqlite3_exec(h, "insert into aa_company(companyid,tablecode,name,sex,stuclass_name,chargetype,cycledays,useflag)"
                        " values(1,'XY0001','学员1','男','一班',1,6,0)", nullptr, nullptr, nullptr);
        for (int l = 0; l < 5; ++l)
            sqlite3_exec(h, QStringLiteral("insert into aa_goods(goodsid,tablecode,name,price) values(%1,'X0%2','项目',20)")
                                .arg(l + 1).arg(l).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(h, "insert into aa_stuclass(stuclassid,name) values(1,'一班')", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    }
};

// Builds the file on first call and keeps it for the whole process. BM_SaveReceipt and
// BM_SaveReceiptRawSqlite both write into it, so the later run sees the rows the earlier one
// added.
BigDatabase& big()
{
    static BigDatabase d;
    return d;
}

// Files of other sizes, made once per process.
const QString& stored(int receipts)
{
    // Each size is built on its first request and kept until exit. Then the destructors remove the
    // temporary folders.
    static std::map<int, std::unique_ptr<BigDatabase>> files;
    auto& f = files[receipts];
    if (!f)
        f = std::make_unique<BigDatabase>(receipts);
    return f->path;
}

// Builds a draft for the seeded student and class with five lines coded X00 to X04, the goods
// BigDatabase inserts.
receipts::ReceiptDraft fiveLines()
{
    receipts::ReceiptDraft d;
    // This date is later than every receipt BigDatabase writes. Those dates start on 2020-01-01
    // and move one day per 300 receipts.
    d.header.billDate = QDate(2025, 1, 1);
    // Every iteration saves with this same fixed code.
    d.header.billCode = QStringLiteral("BENCH");
    d.header.companyName = QStringLiteral("学员1");
    d.header.sex = QStringLiteral("男");
    d.header.className = QStringLiteral("一班");
    d.header.total = QStringLiteral("100");
    for (int l = 0; l < 5; ++l)
        d.lines.push_back({QStringLiteral("X0%1").arg(l), QStringLiteral("项目"), {}, {}, QStringLiteral("1"),
                           QStringLiteral("20"), QStringLiteral("20"), {}});
    return d;
}

void BM_SaveReceipt(benchmark::State& state)
{
    db::Connection c;
    // Opening the file and, on the first call, building it both happen before the timed loop.
    c.open(big().path);
    State().CurOperatorName = QStringLiteral("op");
    const receipts::ReceiptDraft d = fiveLines();
    for (auto _ : state) {
        if (!receipts::SaveReceipt(c, d).ok)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveReceipt)->Unit(benchmark::kMillisecond);

// The writer's statements, each prepared once and bound, straight on the C API.
struct RawWriter
{
    db::Connection c; // same pragmas and SQL functions as the program's connection
    // Holds every prepared statement, in order, for the destructor to finalize.
    std::vector<sqlite3_stmt*> all;
    // Built in the constructor. It captures the statement handles by value, so it stays valid as
    // long as this object lives.
    std::function<void(const char*)> saveOne;

    explicit RawWriter(const QString& path)
    {
        c.open(path);
        sqlite3* h = c.handle();
        auto prep = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
            all.push_back(s);
            return s;
        };
        sqlite3_stmt* keyRead = prep("select maxkey from xt_tablekey where tablename=?");
        sqlite3_stmt* keyBump = prep("update xt_tablekey set maxkey=maxkey+1 where tablename=?");
        sqlite3_stmt* log = prep("insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)values(?,?,?,?,?,?,?)");
        sqlite3_stmt* student = prep("select count(companyid) as iCnt from aa_company where name=? and ifnull(sex,'')=? collate nocase "
                                     "and ifnull(stuclass_name,'')=? collate nocase and useflag=0");
        sqlite3_stmt* cls = prep("select count(stuclassid) as iCnt from aa_stuclass where name=?");
        sqlite3_stmt* sale = prep("insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,sex,stuclassname,totalamt,"
                                  "cnamt,f1,j1,y1,s1,b1,q1,w1,sw1,bw1,qw1)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        sqlite3_stmt* line = prep("insert into ss_saledetail(saleid,saledetailid,tablecode,name,goodsmodal,unit_name,qty,price,amt,remark,"
                                  "f1,j1,y1,s1,b1,q1,w1,sw1,bw1,qw1)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        sqlite3_stmt* goods = prep("select count(goodsid) as iCnt from aa_goods where tablecode=?");
        sqlite3_stmt* find = prep("select companyid,cycledays,chargetype,nextdate,newdate from aa_company where name=? and ifnull(sex,'')=? "
                                  "collate nocase and ifnull(stuclass_name,'')=? collate nocase and useflag=0 order by companyid limit 1");
        sqlite3_stmt* later = prep("select count(1) as iCnt from ss_sale where companyname=? and ifnull(sex,'')=? collate nocase and "
                                   "ifnull(stuclassname,'')=? collate nocase and substr(billdate,1,10)>?");
        sqlite3_stmt* move = prep("update aa_company set newdate=?,nextdate=? where companyid=?");
        // Binds with SQLITE_STATIC, so each string must outlive the next step. The strings are
        // literals or the code passed into saveOne.
        auto text = [](sqlite3_stmt* s, int i, const char* t) { sqlite3_bind_text(s, i, t, -1, SQLITE_STATIC); };
        // Steps until no row is left, without reading any column, then resets the statement so it
        // can be bound again.
        auto run = [](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) {
            }
            sqlite3_reset(s);
        };
        // Reads maxkey, returns it plus one and bumps the stored value. For example, a stored
        // 100000 yields 100001 and leaves 100001.
        auto key = [=](const char* table) {
            text(keyRead, 1, table);
            sqlite3_step(keyRead);
            const int k = sqlite3_column_int(keyRead, 0) + 1;
            sqlite3_reset(keyRead);
            text(keyBump, 1, table);
            run(keyBump);
            return k;
        };
        // These ten values go into f1 to qw1 of the sale row. The first five match the
        // '0','0','0','0','1' that BigDatabase wrote.
        const char* digits[] = {"0", "0", "0", "0", "1", "", "", "", "", ""};
        const char* lineDigits[] = {"0", "0", "0", "2", "", "", "", "", "", ""};
        saveOne = [=](const char* code) mutable {
            const int saleId = key("ss_sale");
            // The log row's key and insert sit in a savepoint, released once the row is written.
            sqlite3_exec(h, "savepoint sp", nullptr, nullptr, nullptr);
            const int logId = key("xt_log");
            text(log, 1, "op"); text(log, 2, "2025-01-01 10:00:00"); text(log, 3, "【新增】单据"); text(log, 4, code);
            sqlite3_bind_int(log, 5, saleId); sqlite3_bind_int(log, 6, 1); sqlite3_bind_int(log, 7, logId);
            run(log);
            sqlite3_exec(h, "release sp", nullptr, nullptr, nullptr);
            // Runs the student and class count queries. Their results are stepped through and
            // discarded.
            text(student, 1, "学员1"); text(student, 2, "男"); text(student, 3, "一班"); run(student);
            text(cls, 1, "一班"); run(cls);
            sqlite3_bind_int(sale, 1, saleId); sqlite3_bind_int(sale, 2, 0); text(sale, 3, "2025-01-01"); text(sale, 4, code);
            text(sale, 5, "op"); text(sale, 6, "学员1"); text(sale, 7, "男"); text(sale, 8, "一班");
            sqlite3_bind_double(sale, 9, 100); text(sale, 10, "壹佰元整");
            for (int i = 0; i < 10; ++i)
                text(sale, 11 + i, digits[i]);
            run(sale);
            for (int l = 0; l < 5; ++l) {
                // Each line draws its own key from ss_saledetail, so one save bumps that key five
                // times.
                const int lineId = key("ss_saledetail");
                sqlite3_bind_int(line, 1, saleId); sqlite3_bind_int(line, 2, lineId); text(line, 3, "X00"); text(line, 4, "项目");
                text(line, 5, ""); text(line, 6, ""); sqlite3_bind_double(line, 7, 1); sqlite3_bind_double(line, 8, 20);
                sqlite3_bind_double(line, 9, 20); text(line, 10, "");
                for (int i = 0; i < 10; ++i)
                    text(line, 11 + i, lineDigits[i]);
                run(line);
            }
            // Runs one goods lookup per line, all of them on X00, the code the inserted lines
            // carry.
            for (int l = 0; l < 5; ++l) {
                text(goods, 1, "X00");
                run(goods);
            }
            // Looks up the student and counts that student's later receipts. Then it writes fixed
            // new dates on company 1: 2025-01-01 and 2025-02-06, 36 days apart.
            text(find, 1, "学员1"); text(find, 2, "男"); text(find, 3, "一班"); run(find);
            text(later, 1, "学员1"); text(later, 2, "男"); text(later, 3, "一班"); text(later, 4, "2025-01-01"); run(later);
            text(move, 1, "2025-01-01"); text(move, 2, "2025-02-06"); sqlite3_bind_int(move, 3, 1); run(move);
        };
    }
    ~RawWriter()
    {
        for (sqlite3_stmt* s : all)
            sqlite3_finalize(s);
    }
    // Runs a statement and discards its result.
    void exec(const char* sql) { sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr); }
};

void BM_SaveReceiptRawSqlite(benchmark::State& state)
{
    // Constructing the writer prepares every statement, and all of it happens outside the timed
    // loop.
    RawWriter w(big().path);
    for (auto _ : state) {
        // Each save runs inside its own immediate transaction.
        w.exec("begin immediate");
        w.saveOne("BENCH");
        w.exec("commit");
    }
}
BENCHMARK(BM_SaveReceiptRawSqlite)->Unit(benchmark::kMillisecond);

// One numbered save (the number found by the program) into a file of stored receipts: the
// cost must not grow with the receipts stored.
void BM_SaveNumberedReceipt(benchmark::State& state)
{
    db::Connection c;
    // The file of this size is built on first use, before the timed loop.
    c.open(stored(int(state.range(0))));
    State().CurOperatorName = QStringLiteral("op");
    receipts::ReceiptDraft d = fiveLines();
    // An empty code lets SaveReceipt find the number itself, the case this benchmark measures.
    d.header.billCode.clear();
    for (auto _ : state) {
        if (!receipts::SaveReceipt(c, d).ok)
            state.SkipWithError("save failed");
    }
}
// Runs at 1,000 and at 100,000 stored receipts, so the two timings show whether the cost grows
// with the file.
BENCHMARK(BM_SaveNumberedReceipt)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An import: many numbered saves in a row in one transaction, into a copy of a file of
// 1,000 receipts; beside it the same rows written bare, without the program's numbering
// and without its triggers.
QString freshCopy(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("import.mdb"));
    // QFile::copy does not overwrite an existing file, so the previous iteration's copy is removed
    // first.
    QFile::remove(path);
    QFile::copy(stored(1000), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void BM_ImportNumberedReceipts(benchmark::State& state)
{
    QTemporaryDir dir;
    State().CurOperatorName = QStringLiteral("op");
    receipts::ReceiptDraft d = fiveLines();
    d.header.billCode.clear();
    for (auto _ : state) {
        // The fresh copy and its connection are made untimed, so every iteration starts from the
        // same 1,000 receipts.
        state.PauseTiming();
        db::Connection c;
        c.open(freshCopy(dir));
        state.ResumeTiming();
        // All the saves of one iteration share this single transaction.
        db::Transaction tx(c);
        for (int i = 0; i < state.range(0); ++i)
            if (!receipts::SaveReceipt(c, d).ok)
                state.SkipWithError("save failed");
        tx.commit();
    }
}
BENCHMARK(BM_ImportNumberedReceipts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportReceiptsRawSqlite(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshCopy(dir);
        {
            db::Connection c;
            c.open(path);
            db::Query q(c);
            // The trigger names are all collected first and only dropped after the query has
            // finished.
            q.open(QStringLiteral("select name from sqlite_master where type='trigger'"));
            QStringList triggers;
            for (; !q.eof(); q.next())
                triggers << q.asString(QStringLiteral("name"));
            for (const QString& t : triggers)
                c.execute(QStringLiteral("drop trigger ") + t);
        }
        RawWriter w(path);
        state.ResumeTiming();
        w.exec("begin immediate");
        for (int i = 0; i < state.range(0); ++i)
            w.saveOne(QByteArray("SJ2025" + QByteArray::number(100000 + i)).constData());
        w.exec("commit");
    }
}
BENCHMARK(BM_ImportReceiptsRawSqlite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
