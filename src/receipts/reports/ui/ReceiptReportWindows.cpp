#include "ReceiptReportWindows.h"

#include "TForm_AA_OperatorLog.h"
#include "TForm_PR_PrintConfig.h"
#include "TForm_SS_Detail1.h"
#include "TForm_SS_History.h"
#include "TForm_SS_Total1.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"
#include "ui/SharedWindowRoutines.h"

void RegisterReceiptReportWindows()
{
    MainCommands::registerHandler(QStringLiteral("单据查询"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("单据查询"), [] { return new TForm_SS_History; });
    });
    MainCommands::registerHandler(QStringLiteral("单据明细"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("单据明细"), [] { return new TForm_SS_Detail1; });
    });
    MainCommands::registerHandler(QStringLiteral("单据汇总"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("单据汇总"), [] { return new TForm_SS_Total1; });
    });
    MainCommands::registerHandler(QStringLiteral("打印配置"), [](TForm_Main& main) {
        TForm_PR_PrintConfig dialog(&main);
        dialog.exec();
    });
    SetBillOpLogHandler(&RunBillOpLog);
}
