// The big list windows on years of data, offscreen: each window's own load (query, model,
// first row selected) against its bare SQL, measured in the same run. The baseline is the
// very statement the window ran (caught with a trace during one load, its values written
// in), stepped on the window's own open connection, each column read once as text and
// nothing more: no new connection, no copying. 单据查询 and 单据明细 carry the date range
// their default condition sends, widened to the years of data. Sizes by receipts: 10 lines
// per receipt, half as many students as receipts, five log rows per receipt.
//
// Each window load also reports peak_MB, the process's peak resident memory over its runs
// (the peak is reset first), and base_MB, what was resident before them, with one load's
// rows already held. A list keeps its rows until the next load has built its own, so a
// reload's peak holds two lists:
//   bench_list_windows --benchmark_filter='LineDetailWindow/100000'   (1,000,000 lines)
//
// The deletes of checked rows report the CPU time per deleted row in microseconds
// (us_per_row; the library prints the figure with an "s"):
//   SysLogDeleteChecked: every tenth of 50,000 / 500,000 log rows, the list's work alone;
//   ReceiptDeleteAll: all 10,000 / 100,000 receipts of 单据查询, the list's work alone;
//   ReceiptDeleteAllWithDatabase: all 10,000 through 删除 itself, one transaction a receipt
//   as the window does, on a fresh copy of the database.
// The database of a size is built once through the program's schema and kept under /tmp.

#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/shell/SysLogQueries.h"
#include "core/ui/TForm_XT_SysLog.h"
#include "masterdata/ui/TForm_AA_Company.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlPieces.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ScriptedPrompter.h"
#include "receipts/reports/ReceiptCriteria.h"
#include "receipts/reports/ReceiptQueries.h"
#include "receipts/reports/ui/TForm_SS_Detail1.h"
#include "receipts/reports/ui/TForm_SS_History.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

const int LinesPerReceipt = 10;

// Runs one prepared insert per row inside the caller's transaction.
class Insert
{
public:
    Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert& text(int i, const QByteArray& v)
    {
        sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(int i, double v)
    {
        sqlite3_bind_double(m_stmt, i, v);
        return *this;
    }
    Insert& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            qFatal("insert failed");
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

QByteArray u8(const QString& s)
{
    return s.toUtf8();
}

void fill(db::Connection& conn, int receipts)
{
    sqlite3* db = conn.handle();
    const QDate first(2019, 1, 1);
    const QStringList names = {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王"), QStringLiteral("赵")};
    db::Transaction tx(conn);
    {
        Insert sale(db, "insert into ss_sale(saleid,billdate,billcode,opname,companyname,stuclassname,linkman,phone,adr,"
                        "zgname,kjname,skrname,skfsname,remark,totalamt,cnamt,printqty,smsqty,sex,billtype,content) "
                        "values(?1,?2,?3,'系统管理员',?4,?5,?6,?7,'东城区和平路18号','王主管','李会计','赵收款','现金',?8,?9,"
                        "'壹仟零伍拾元整',?10,0,'男',0,?11)");
        Insert line(db, "insert into ss_saledetail(saleid,saledetailid,tablecode,name,goodsmodal,unit_name,qty,price,amt,"
                        "remark) values(?1,?2,?3,?4,'','学期',?5,?6,?7,?8)");
        const QByteArray content(600, 'x'); // the printed receipt kept with it: a long column the lists never show
        for (int i = 1; i <= receipts; ++i) {
            const QDate day = first.addDays(i % 2000);
            const QString student = names[i % 4] + QStringLiteral("学员%1").arg(i % (receipts / 2 + 1));
            sale.integer(1, i)
                .text(2, u8(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))))
                .text(3, u8(QStringLiteral("SJ%1").arg(i, 10, 10, QLatin1Char('0'))))
                .text(4, u8(student))
                .text(5, u8(QStringLiteral("%1班").arg(i % 40)))
                .text(6, u8(student + QStringLiteral("家长")))
                .text(7, u8(QStringLiteral("1390000%1").arg(i % 10000, 4, 10, QLatin1Char('0'))))
                .text(8, i % 7 == 0 ? QByteArray("补交") : QByteArray())
                .number(9, 1050.5)
                .integer(10, i % 3)
                .text(11, content)
                .run();
            for (int l = 0; l < LinesPerReceipt; ++l)
                line.integer(1, i)
                    .integer(2, qint64(i) * LinesPerReceipt + l)
                    .text(3, u8(QStringLiteral("XM%1").arg(l, 4, 10, QLatin1Char('0'))))
                    .text(4, l == 0 ? QByteArray("学费") : QByteArray("书本费"))
                    .number(5, 1)
                    .number(6, 105.05)
                    .number(7, 105.05)
                    .text(8, QByteArray())
                    .run();
        }
        Insert student(db, "insert into aa_company(companyid,tablecode,name,namecode,linkman,stuclass_name,phone,adr,sex,"
                           "indate,newdate,nextdate,chargetype,cycledays,useflag,remark) "
                           "values(?1,?2,?3,?4,?5,?6,?7,'东城区和平路18号','女',?8,?8,?8,0,30,?9,'')");
        for (int i = 1; i <= receipts / 2; ++i)
            student.integer(1, i)
                .text(2, u8(QStringLiteral("XY%1").arg(i, 6, 10, QLatin1Char('0'))))
                .text(3, u8(names[i % 4] + QStringLiteral("学员%1").arg(i)))
                .text(4, u8(QStringLiteral("XY%1").arg(i)))
                .text(5, u8(names[i % 4] + QStringLiteral("家长")))
                .text(6, u8(QStringLiteral("%1班").arg(i % 40)))
                .text(7, u8(QStringLiteral("1380000%1").arg(i % 10000, 4, 10, QLatin1Char('0'))))
                .text(8, u8(first.addDays(i % 1000).toString(QStringLiteral("yyyy-MM-dd"))))
                .integer(9, i % 10 == 0 ? 1 : 0)
                .run();
        Insert log(db, "insert into xt_log(logid,opname,opdate,opcontent,billcode,billid,logflag) "
                       "values(?1,'系统管理员',?2,'【新增】单据',?3,?4,1)");
        for (int i = 1; i <= receipts * 5; ++i) {
            const int bill = (i - 1) / 5 + 1;
            log.integer(1, i)
                .text(2, u8(first.addDays(bill % 2000).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 11:00:00")))
                .text(3, u8(QStringLiteral("SJ%1").arg(bill, 10, 10, QLatin1Char('0'))))
                .integer(4, bill)
                .run();
        }
    }
    tx.commit();
}

// The folder holding the database of a size, built when missing.
QString schoolFolder(int receipts)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("schoolreceipt-bench-lists-%1").arg(receipts));
    const QString path = folder + QStringLiteral("/velmodata18.0.mdb");
    if (QFile::exists(path))
        return folder;
    QDir().mkpath(folder);
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QFile::copy(QStringLiteral(SR_SHIPPED_DB), part);
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
    {
        db::Connection conn;
        conn.open(part);
        RunSchemaUpgrade(conn);
        fill(conn, receipts);
    }
    QFile::rename(part, path);
    return folder;
}

// The program connected to the database file of a folder, as after a login.
void useFolder(const QString& folder)
{
    static QString connected;
    if (connected == folder)
        return;
    State().AppDir = folder;
    State().CurOperatorName = QStringLiteral("系统管理员");
    State().CurOperatorType = QStringLiteral("管理员");
    ConnectDatabase();
    connected = folder;
}

void useSchool(int receipts)
{
    useFolder(schoolFolder(receipts));
}

// The data's years: the date range the windows are given in place of today's or this month's.
const QDate FirstDay(2019, 1, 1);
const QDate LastDay(2024, 12, 31);

// The statement that returned the most rows while `load` ran, its values written in.
std::string statementOf(const std::function<void()>& load)
{
    struct Trace
    {
        std::map<sqlite3_stmt*, long> rows;
        std::string sql;
        long most = -1;
    } trace;
    auto onEvent = [](unsigned event, void* context, void* p, void*) -> int {
        auto* t = static_cast<Trace*>(context);
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        if (event == SQLITE_TRACE_ROW) {
            ++t->rows[stmt];
        } else if (event == SQLITE_TRACE_PROFILE) {
            const long n = t->rows[stmt];
            t->rows[stmt] = 0;
            if (n > t->most) {
                char* sql = sqlite3_expanded_sql(stmt);
                t->sql = sql ? sql : "";
                sqlite3_free(sql);
                t->most = n;
            }
        }
        return 0;
    };
    sqlite3* db = ShareDM1->ShareConn.handle();
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, onEvent, &trace);
    load();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return trace.sql;
}

// Resident memory in MB from /proc/self/status ("VmHWM" peak, "VmRSS" now).
double residentMB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Per benchmark and size, the statement its window ran.
std::map<std::string, std::string>& statements()
{
    static std::map<std::string, std::string> s;
    return s;
}

template <typename Window>
void loadWindow(benchmark::State& state, const char* name, const std::function<void(Window&)>& condition)
{
    const int receipts = int(state.range(0));
    useSchool(receipts);
    auto window = std::make_unique<Window>();
    condition(*window);
    statements()[name + std::to_string(receipts)] = statementOf([&] { window->Reload(); });
    const double before = residentMB("VmRSS");
    resetPeakMemory();
    for (auto _ : state) {
        window->Reload();
        benchmark::DoNotOptimize(window->ListView1->topLevelItemCount());
    }
    state.counters["rows"] = window->ListView1->topLevelItemCount();
    state.counters["peak_MB"] = residentMB("VmHWM");
    state.counters["base_MB"] = before;
}

// The window's statement stepped on its open connection, each column read once.
void bare(benchmark::State& state, const char* name)
{
    const int receipts = int(state.range(0));
    useSchool(receipts);
    const std::string& sql = statements()[name + std::to_string(receipts)];
    if (sql.empty()) {
        state.SkipWithError("run the window's benchmark of this size first");
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(ShareDM1->ShareConn.handle(), sql.c_str(), int(sql.size()), &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    long n = 0;
    for (auto _ : state) {
        n = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
            }
            ++n;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    state.counters["rows"] = double(n);
}

BoundCondition receiptDateRange()
{
    // What the 今日业务 default sends, over the data's years.
    BoundCondition c;
    c.append(QLatin1Char(' ') + db::dayRangeSql(QStringLiteral("a.billdate")), db::dayRangeParams(FirstDay, LastDay));
    return c;
}

void BM_ReceiptQueryWindow(benchmark::State& state)
{
    loadWindow<TForm_SS_History>(state, "ReceiptQuery", [](TForm_SS_History& w) { w.FilterText = receiptDateRange(); });
}

void BM_ReceiptQueryBareSql(benchmark::State& state)
{
    bare(state, "ReceiptQuery");
}

void BM_LineDetailWindow(benchmark::State& state)
{
    loadWindow<TForm_SS_Detail1>(state, "LineDetail", [](TForm_SS_Detail1& w) {
        // The opening month-to-date range, over the data's years.
        ReceiptCriteria dates;
        dates.from = FirstDay;
        dates.to = LastDay;
        w.CurrentCondition = LineListCondition(dates);
    });
}

void BM_LineDetailBareSql(benchmark::State& state)
{
    bare(state, "LineDetail");
}

void BM_SysLogWindow(benchmark::State& state)
{
    loadWindow<TForm_XT_SysLog>(state, "SysLog", [](TForm_XT_SysLog& w) { w.Condition = SysLogRangeCondition(SysLogRange::All, QDate::currentDate()); });
}

void BM_SysLogBareSql(benchmark::State& state)
{
    bare(state, "SysLog");
}

void BM_StudentWindow(benchmark::State& state)
{
    loadWindow<TForm_AA_Company>(state, "Student", [](TForm_AA_Company& w) { w.FilterText = {QStringLiteral("1=1"), {}}; });
}

void BM_StudentBareSql(benchmark::State& state)
{
    bare(state, "Student");
}

void perRow(benchmark::State& state, double rows)
{
    state.counters["rows_deleted"] = rows;
    state.counters["us_per_row"] =
        benchmark::Counter(rows * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every tenth log row checked and deleted; the list's work alone (the database is left as it is).
void BM_SysLogDeleteChecked(benchmark::State& state)
{
    useSchool(int(state.range(0)));
    TForm_XT_SysLog window;
    window.Condition = SysLogRangeCondition(SysLogRange::All, QDate::currentDate());
    double deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Reload();
        const int rows = window.ListView1->topLevelItemCount();
        for (int i = 0; i < rows; i += 10)
            window.ListView1->topLevelItem(i).setCheckState(0, Qt::Checked);
        deleted = window.CheckedCount;
        state.ResumeTiming();
        window.removeCheckedRows([](const ListItem&) { return true; }, 0);
    }
    state.counters["list_rows"] = deleted * 10;
    perRow(state, deleted);
}

// All receipts of 单据查询 checked and deleted, the list's work alone: the rows leave and the
// first row left (none here) loads its lines, as 删除 does after its database work.
void BM_ReceiptDeleteAll(benchmark::State& state)
{
    useSchool(int(state.range(0)));
    TForm_SS_History window;
    window.FilterText = receiptDateRange();
    double deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Reload();
        window.CheckAll();
        deleted = window.CheckedCount;
        state.ResumeTiming();
        window.removeCheckedRows([](const ListItem&) { return true; }, 1);
    }
    perRow(state, deleted);
}

// 删除 in 单据查询 on every receipt with its database work (one transaction a receipt, as
// the window does), on a fresh copy of the database each run.
void BM_ReceiptDeleteAllWithDatabase(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    const QString source = schoolFolder(receipts) + QStringLiteral("/velmodata18.0.mdb");
    const QString folder = QDir::temp().filePath(QStringLiteral("schoolreceipt-bench-delete-%1").arg(receipts));
    auto prompter = std::make_shared<sys::ScriptedPrompter>();
    sys::setPrompter(prompter);
    double deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        useSchool(receipts); // lets go of the copy before it is replaced
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile::copy(source, folder + QStringLiteral("/velmodata18.0.mdb"));
        useFolder(folder);
        auto window = std::make_unique<TForm_SS_History>();
        window->FilterText = receiptDateRange();
        window->Reload();
        window->CheckAll();
        deleted = window->CheckedCount;
        prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
        state.ResumeTiming();
        window->BitBtn3Click();
        state.PauseTiming();
        if (window->ListView1->topLevelItemCount() != 0)
            state.SkipWithError("receipts left after the delete");
        window.reset();
        state.ResumeTiming();
    }
    sys::setPrompter(nullptr);
    useSchool(receipts);
    QDir(folder).removeRecursively();
    perRow(state, deleted);
}

void sizes(benchmark::internal::Benchmark* b)
{
    // Three runs of at least a second each; the median is the figure.
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ReceiptQueryWindow)->Apply(sizes);
BENCHMARK(BM_ReceiptQueryBareSql)->Apply(sizes);
BENCHMARK(BM_LineDetailWindow)->Apply(sizes);
BENCHMARK(BM_LineDetailBareSql)->Apply(sizes);
BENCHMARK(BM_SysLogWindow)->Apply(sizes);
BENCHMARK(BM_SysLogBareSql)->Apply(sizes);
BENCHMARK(BM_StudentWindow)->Apply(sizes);
BENCHMARK(BM_StudentBareSql)->Apply(sizes);
BENCHMARK(BM_SysLogDeleteChecked)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReceiptDeleteAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The disk's flushes make its real time vary from run to run; its CPU time per row is the figure.
BENCHMARK(BM_ReceiptDeleteAllWithDatabase)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DisconnectDatabase();
    return 0;
}
