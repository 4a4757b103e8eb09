// A receipt-sized transaction (a key, a log row, a header row, five line rows, a counter
// update) through the data layer against the same statements on the raw SQLite C API,
// on the same file settings (journal DELETE, synchronous FULL).
#include "core/ProgramState.h"
#include "core/SharedSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/text/DateText.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Copies the shipped database to a file of the given name in the temporary folder, so each
// benchmark writes into its own file. It then gives the owner read and write permission, so the
// copy is writable whatever permissions the source file carries.
QString freshCopy(QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::copy(QStringLiteral(SR_SHIPPED_DB), path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void BM_ReceiptThroughDataLayer(benchmark::State& state)
{
    QTemporaryDir dir;
    db::Connection c;
    c.open(freshCopy(dir, "layer.mdb"));
    // This is the operator name the raw benchmark binds as a literal into its log and sale rows.
    State().CurOperatorName = QStringLiteral("收款员");
    // The three queries are built once and reused by every iteration. The raw benchmark prepares
    // each statement again on every call to step.
    db::Query sale(c), line(c), counter(c);
    for (auto _ : state) {
        // Each iteration is one transaction, committed at its end, so every receipt pays one
        // commit under synchronous FULL.
        db::Transaction tx(c);
        // The raw counterpart of this call is nextKey.
        const int saleId = NextTableKey(c, QStringLiteral("ss_sale"));
        WriteOpLog(c, false, QStringLiteral("【新增】单据"), QStringLiteral("SJ0001"), saleId, 1);
        sale.execute(QStringLiteral("insert into ss_sale(saleid,billdate,billcode,opname,companyname,totalamt,cnamt)"
                                    "values(?,?,?,?,?,?,?)"),
                     {saleId, text::dateText(sys::today()), QStringLiteral("SJ0001"), QStringLiteral("收款员"),
                      QStringLiteral("张三"), 500.0, QStringLiteral("伍佰元整")});
        // The five detail ids are saleId * 10 + i. For example, saleId 7 gives 70 to 74. The raw
        // benchmark uses the same scheme.
        for (int i = 0; i < 5; ++i)
            line.execute(QStringLiteral("insert into ss_saledetail(saleid,saledetailid,tablecode,name,qty,price,amt)"
                                        "values(?,?,?,?,?,?,?)"),
                         {saleId, saleId * 10 + i, QStringLiteral("XM0001"), QStringLiteral("学费"), 1.0, 100.0, 100.0});
        // This is the same counter update the raw benchmark issues on staff 1.
        counter.execute(QStringLiteral("update aa_staff set idlemin=idlemin+1 where staffid=?"), {1});
        tx.commit();
    }
}

// Runs the statement and discards both its result code and any error message.
void exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Prepares the statement, lets the caller bind its parameters, steps it once and finalizes it. One
// step finishes an insert or an update.
void step(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& bind)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    bind(s);
    sqlite3_step(s);
    sqlite3_finalize(s);
}

// Returns the stored maxkey plus one and then bumps the stored value. For example, maxkey 41
// returns 42 and leaves 42 stored. When the table has no row, it returns 1 and inserts a row
// holding 1.
int nextKey(sqlite3* db, const char* table)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "select maxkey from xt_tablekey where tablename=?", -1, &s, nullptr);
    // SQLITE_STATIC means the table string must outlive the statement. Every caller here passes a
    // literal.
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    int key = 1;
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    if (found)
        key = sqlite3_column_int(s, 0) + 1;
    // The read statement is finalized before the update or insert on the same table is issued.
    sqlite3_finalize(s);
    step(db, found ? "update xt_tablekey set maxkey=maxkey+1 where tablename=?"
                   : "insert into xt_tablekey(tablename,maxkey)values(?,1)",
         [&](sqlite3_stmt* st) { sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC); });
    return key;
}

void BM_ReceiptThroughRawSqlite(benchmark::State& state)
{
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    // The file is opened read-write without the create flag, so the copied file must already
    // exist.
    sqlite3_open_v2(freshCopy(dir, "raw.mdb").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 30000);
    exec(db, "pragma journal_mode=DELETE");
    exec(db, "pragma synchronous=FULL");
    // The date texts are computed once and held in byte arrays. The buffers are bound with
    // SQLITE_STATIC, so they must stay alive until each step.
    const QByteArray today = text::dateText(sys::today()).toUtf8();
    const QByteArray now = text::dateTimeText(sys::now()).toUtf8();
    for (auto _ : state) {
        // Takes the write lock at the start of every receipt.
        exec(db, "begin immediate");
        const int saleId = nextKey(db, "ss_sale");
        // The log row's key and insert are nested in a savepoint, which is released right after
        // the insert.
        exec(db, "savepoint log");
        const int logId = nextKey(db, "xt_log");
        step(db, "insert into xt_log(opname,opdate,opcontent,billcode,billid,logflag,logid)values(?,?,?,?,?,?,?)",
             [&](sqlite3_stmt* s) {
                 sqlite3_bind_text(s, 1, "收款员", -1, SQLITE_STATIC);
                 sqlite3_bind_text(s, 2, now.constData(), -1, SQLITE_STATIC);
                 sqlite3_bind_text(s, 3, "【新增】单据", -1, SQLITE_STATIC);
                 sqlite3_bind_text(s, 4, "SJ0001", -1, SQLITE_STATIC);
                 sqlite3_bind_int(s, 5, saleId);
                 sqlite3_bind_int(s, 6, 1);
                 sqlite3_bind_int(s, 7, logId);
             });
        exec(db, "release log");
        step(db, "insert into ss_sale(saleid,billdate,billcode,opname,companyname,totalamt,cnamt)values(?,?,?,?,?,?,?)",
             [&](sqlite3_stmt* s) {
                 sqlite3_bind_int(s, 1, saleId);
                 sqlite3_bind_text(s, 2, today.constData(), -1, SQLITE_STATIC);
                 sqlite3_bind_text(s, 3, "SJ0001", -1, SQLITE_STATIC);
                 sqlite3_bind_text(s, 4, "收款员", -1, SQLITE_STATIC);
                 sqlite3_bind_text(s, 5, "张三", -1, SQLITE_STATIC);
                 sqlite3_bind_double(s, 6, 500.0);
                 sqlite3_bind_text(s, 7, "伍佰元整", -1, SQLITE_STATIC);
             });
        for (int i = 0; i < 5; ++i)
            step(db, "insert into ss_saledetail(saleid,saledetailid,tablecode,name,qty,price,amt)values(?,?,?,?,?,?,?)",
                 [&](sqlite3_stmt* s) {
                     sqlite3_bind_int(s, 1, saleId);
                     sqlite3_bind_int(s, 2, saleId * 10 + i);
                     sqlite3_bind_text(s, 3, "XM0001", -1, SQLITE_STATIC);
                     sqlite3_bind_text(s, 4, "学费", -1, SQLITE_STATIC);
                     sqlite3_bind_double(s, 5, 1.0);
                     sqlite3_bind_double(s, 6, 100.0);
                     sqlite3_bind_double(s, 7, 100.0);
                 });
        step(db, "update aa_staff set idlemin=idlemin+1 where staffid=?",
             [](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, 1); });
        exec(db, "commit");
    }
    sqlite3_close_v2(db);
}

} // namespace

// Each benchmark runs five repetitions of at least two seconds. Only the aggregates are reported,
// in microseconds.
BENCHMARK(BM_ReceiptThroughDataLayer)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceiptThroughRawSqlite)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
