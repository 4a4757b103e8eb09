#include "ProgramParts.h"
#include "core/DataFolder.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/ui/StartUp.h"
#include "core/ui/TForm_Main.h"
#include "platform/sheet/SheetReaderProcess.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/DataDir.h"
#include "ui/ReceiptApplication.h"
#include "ui/TForm_XT_MyHint.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

// The arguments as the program got them, before Qt takes out its own.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Preparing the data folder needs no display, so it runs without the window system.
int prepareDataFolder(int argc, char** argv, const QString& given)
{
    QCoreApplication app(argc, argv);
    State().AppDir = sys::resolveDataDir(given, QCoreApplication::applicationDirPath());
    const QString error = PrepareDataFolder(State().AppDir, QCoreApplication::applicationDirPath());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("数据目录已准备好：%s\n", qPrintable(State().AppDir));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], sheet::ReadSheetOption) == 0)
        return sheet::runSheetReader(argc, argv);
    const sys::CommandLine line = sys::parseCommandLine(argumentsOf(argc, argv));
    switch (line.action) {
    case sys::CommandLine::Action::Refused:
        std::fprintf(stderr, "schoolreceipt：%s\n\n%s", qPrintable(line.problem), qPrintable(sys::commandLineUsage()));
        return 2;
    case sys::CommandLine::Action::Help:
        std::printf("%s", qPrintable(sys::commandLineUsage()));
        return 0;
    case sys::CommandLine::Action::PrepareDataDir:
        return prepareDataFolder(argc, argv, line.dataDir);
    case sys::CommandLine::Action::Run:
        break;
    }

    ReceiptApplication app(argc, argv);
    if (!sys::applyClockFromEnvironment()) {
        std::fprintf(stderr, "SCHOOLRECEIPT_NOW 格式应为 yyyy-mm-dd hh:mm:ss\n");
        return 2;
    }
    State().AppDir = sys::resolveDataDir(line.dataDir, QCoreApplication::applicationDirPath());
    sheet::setSheetReaderProgram(QCoreApplication::applicationFilePath());

    InstallDesktopServices(app);
    InstallProgramParts();
    StartUpResult started = StartProgram();
    int code = started.exitCode;
    if (started.main)
        code = app.exec();
    // The sender stops before the window and the database go, whichever way the loop ended.
    if (started.main)
        started.main->StopSmsSender();
    started.main.reset();
    DestroySharedWindows();
    DisconnectDatabase();
    return code;
}
