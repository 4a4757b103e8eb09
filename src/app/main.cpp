#include "core/DataFolder.h"
#include "core/ProgramState.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DataDir.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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

    std::printf("数据目录：%s\n程序窗口尚未完成，暂时无法启动界面。\n", qPrintable(State().AppDir));
    return 0;
}
