// From process start to the main window shown (offscreen, the login answered by a timer)
// against a fresh copy of the shipped database, next to a bare Qt program that shows an
// empty QMainWindow. Both run as child processes of this benchmark, so start-up costs of
// the process itself are in both figures.
#include "app/ProgramParts.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/ui/StartUp.h"
#include "core/ui/TForm_Main.h"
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

void runChild(benchmark::State& state, const QStringList& arguments, bool freshData)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        if (freshData) {
            state.PauseTiming();
            const QString db = dir.filePath(QStringLiteral("velmodata18.0.mdb"));
            QFile::remove(db);
            QFile::copy(QStringLiteral(SR_SHIPPED_DB), db);
            QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            state.ResumeTiming();
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        QStringList args = arguments;
        if (freshData)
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
    runChild(state, {QStringLiteral("--child-program")}, true);
}

void BM_BareQtMainWindow(benchmark::State& state)
{
    runChild(state, {QStringLiteral("--child-bare")}, false);
}

} // namespace

BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_BareQtMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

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
