#include "CoreSettingsWindows.h"

#include "DatabaseMaintenanceCommands.h"
#include "MainCommands.h"
#include "TForm_Main.h"
#include "TForm_XT_Billconfig.h"
#include "TForm_XT_MyConfig.h"
#include "TForm_XT_SysLog.h"

void RegisterCoreSettingsWindows()
{
    MainCommands::registerHandler(QStringLiteral("系统设置"), [](TForm_Main& main) {
        bool saved = false;
        {
            TForm_XT_Billconfig dialog(&main);
            dialog.exec();
            saved = dialog.Saved;
        }
        if (saved)
            main.LoadSettings();
    });
    MainCommands::registerHandler(QStringLiteral("我的设置"), [](TForm_Main& main) {
        TForm_XT_MyConfig dialog(&main);
        dialog.exec();
    });
    MainCommands::registerHandler(QStringLiteral("系统日志"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("系统日志"), [] { return new TForm_XT_SysLog; });
    });
    MainCommands::registerHandler(QStringLiteral("清空数据库"), &ClearDatabaseCommand);
    MainCommands::registerHandler(QStringLiteral("备份数据库"), &BackupDatabaseCommand);
    MainCommands::registerHandler(QStringLiteral("恢复数据库"), &RestoreDatabaseCommand);
    MainCommands::registerHandler(QStringLiteral("压缩数据库"), &CompactDatabaseCommand);
    MainCommands::registerHandler(QStringLiteral("修复数据库"), &RepairDatabaseCommand);
}
