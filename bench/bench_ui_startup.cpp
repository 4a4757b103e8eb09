// From process start to the main window shown (offscreen, the login answered by a timer)
// against a fresh copy of the shipped database and of a file of 100,000 receipts, next to a
// bare Qt program that shows an empty QMainWindow. All run as child processes of this
// benchmark, so start-up costs of the process itself are in every figure. Beside them the
// connection alone (ConnectDatabase, with its checks of the file) on the large file, and the
// same followed by a count of all stored codes.
#include "app/ProgramParts.h"
#include "core/CodeCounts.h"
#include "core/CodeMarks.h"
#include "core/ProgramState.h"
#include "core/SchemaUpgrade.h"
#include "core/ShareDM.h"
#include "core/ui/StartUp.h"
#include "core/ui/TForm_Main.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sys/DataDir.h"
#include "ui/ReceiptApplication.h"
#include "ui/TForm_XT_MyHint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

// Presses OK in the login dialog and "下次再说" in the company prompt as they come up;
// quits once the main window is visible.
int runProgram(int argc, char** argv, const char* dataDir)
{
    ReceiptApplication app(argc, argv);
    State().AppDir = QString::fromLocal8Bit(dataDir);
    InstallDesktopServices(app);
    InstallProgramParts();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // OK in the login dialog, 下次再说 in the company prompt: both are BitBtn1.
        if (auto* b = modal->findChild<QAbstractButton*>(QStringLiteral("BitBtn1")))
            b->click();
    });
    answer.start(1);
    StartUpOptions options;
    options.singleInstance = false;
    StartUpResult started = StartProgram(options);
    if (!started.main)
        return 1;
    QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(started.main->isVisible() ? 0 : 1); });
    const int code = app.exec();
    started.main->StopSmsSender();
    started.main.reset();
    DestroySharedWindows();
    DisconnectDatabase();
    return code;
}

int runBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(window.isVisible() ? 0 : 1); });
    return app.exec();
}

// The shipped file, upgraded, holding 100,000 receipts of five lines each, numbered as the
// shipped rule numbers them (mark, date, four digits), a few hundred a day; made once.
const QString& largeDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("velmodata18.0.mdb"));
        QFile::copy(QStringLiteral(SR_SHIPPED_DB), file);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db::Connection c;
        c.open(file);
        RunSchemaUpgrade(c);
        db::Transaction tx(c);
        c.execute(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<100000), "
            "d(i,day) as (select i,date('2020-01-01',(i/300)||' days') from n) "
            "insert into ss_sale(saleid,billtype,billdate,billcode,opname,companyname,sex,stuclassname,totalamt,cnamt) "
            "select i,0,day,'SJ'||replace(day,'-','')||substr('0000'||(i%300+1),-4),'op','学员'||(i%5000),'男','一班',"
            "100,'壹佰元整' from d"));
        c.execute(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<500000) "
            "insert into ss_saledetail(saleid,saledetailid,tablecode,name,qty,price,amt) "
            "select (i-1)/5+1,i,'X0'||((i-1)%5),'项目',1,20,20 from n"));
        c.execute(QStringLiteral("insert or replace into xt_tablekey(tablename,maxkey) values('ss_sale',100000),"
                                 "('ss_saledetail',500000)"));
        tx.commit();
        return file;
    }();
    return path;
}

// Runs the child; with a database, each run on a fresh copy of it.
void runChild(benchmark::State& state, const QStringList& arguments, const QString& database = {})
{
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!database.isEmpty()) {
            state.PauseTiming();
            const QString db = dir.filePath(QStringLiteral("velmodata18.0.mdb"));
            QFile::remove(db);
            QFile::copy(database, db);
            QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            state.ResumeTiming();
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        QStringList args = arguments;
        if (!database.isEmpty())
            args << dir.path();
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not show its main window");
            return;
        }
    }
}

void BM_StartToMainWindow(benchmark::State& state)
{
    runChild(state, {QStringLiteral("--child-program")}, QStringLiteral(SR_SHIPPED_DB));
}

void BM_StartToMainWindowOn100kReceipts(benchmark::State& state)
{
    runChild(state, {QStringLiteral("--child-program")}, largeDatabase());
}

void BM_BareQtMainWindow(benchmark::State& state)
{
    runChild(state, {QStringLiteral("--child-bare")});
}

// The count of the stored codes of every numbered table, beside the sum of their counts, as
// the check at start once read them: all rows of each table.
void countAllCodes(db::Connection& c)
{
    db::Query q(c);
    for (const NumberedTable& t : NumberedTables) {
        q.open(QStringLiteral("select (select ifnull(sum(n),0) from xt_codetail where tablename='%1') as counted,"
                              "(select count(*) from %1)-(select count(*) from %1 where %2 is null) as stored")
                   .arg(QLatin1String(t.table), QLatin1String(t.column)));
        benchmark::DoNotOptimize(q.asInt64(QStringLiteral("stored")) - q.asInt64(QStringLiteral("counted")));
    }
}

// ConnectDatabase on the large file, as every start runs it; with `countingAll`, followed by
// the count of all codes, as a baseline for the check at start.
void connectOn100kReceipts(benchmark::State& state, bool countingAll)
{
    QTemporaryDir dir;
    QFile::copy(largeDatabase(), dir.filePath(QStringLiteral("velmodata18.0.mdb")));
    QFile::setPermissions(dir.filePath(QStringLiteral("velmodata18.0.mdb")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    State().AppDir = dir.path();
    for (auto _ : state) {
        ConnectDatabase();
        if (countingAll)
            countAllCodes(ShareDM1->ShareConn);
        DisconnectDatabase();
    }
    State().AppDir.clear();
}

void BM_ConnectDatabaseOn100kReceipts(benchmark::State& state)
{
    connectOn100kReceipts(state, false);
}

void BM_ConnectDatabaseOn100kReceiptsCountingAllCodes(benchmark::State& state)
{
    connectOn100kReceipts(state, true);
}

// The check of the code tables alone, as the connect runs it.
void BM_CodeCountsCheckOn100kReceipts(benchmark::State& state)
{
    db::Connection c;
    c.open(largeDatabase());
    for (auto _ : state)
        if (!CodeCountsSound(c))
            state.SkipWithError("the large file's counts are not sound");
}

} // namespace

BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_StartToMainWindowOn100kReceipts)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_BareQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_ConnectDatabaseOn100kReceipts)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_ConnectDatabaseOn100kReceiptsCountingAllCodes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(5);
BENCHMARK(BM_CodeCountsCheckOn100kReceipts)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child-program") == 0)
        return runProgram(1, argv, argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare") == 0)
        return runBare(1, argv);
    QCoreApplication app(argc, argv); // for applicationFilePath
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
