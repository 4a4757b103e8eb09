#include "core/DataFolder.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "core/ui/StartUp.h"
#include "core/ui/TForm_Main.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DataDir.h"
#include "ui/ReceiptApplication.h"
#include "ui/TForm_XT_MyHint.h"

#include <cstdio>

int main(int argc, char** argv)
{
    ReceiptApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!sys::applyClockFromEnvironment()) {
        std::fprintf(stderr, "SCHOOLRECEIPT_NOW 格式应为 yyyy-mm-dd hh:mm:ss\n");
        return 2;
    }
    State().AppDir = sys::resolveDataDir(args, QCoreApplication::applicationDirPath());

    if (args.contains(QStringLiteral("--prepare-data-dir"))) {
        const QString error = PrepareDataFolder(State().AppDir, QCoreApplication::applicationDirPath());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("数据目录已准备好：%s\n", qPrintable(State().AppDir));
        return 0;
    }

    InstallDesktopServices(app);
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
