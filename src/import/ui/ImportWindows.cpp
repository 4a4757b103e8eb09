#include "ImportWindows.h"

#include "TForm_AA_InToData_Excel1.h"
#include "TForm_AA_InToData_Excel3.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"

#include <QToolButton>

void RegisterImportWindows()
{
    MainCommands::registerHandler(QStringLiteral("数据导入"), [](TForm_Main& main) {
        TForm_AA_InToData_Excel3 wizard(&main);
        wizard.ImportMode = 0;
        wizard.exec();
    });
}

void OpenReceiptImport(QWidget* owner, int importMode)
{
    TForm_AA_InToData_Excel1 wizard(owner);
    wizard.ImportMode = importMode;
    wizard.exec();
}

void ConnectReceiptImportButtons(TForm_SS_Sale& sale)
{
    TForm_SS_Sale* owner = &sale;
    QObject::connect(sale.SpeedButton3, &QToolButton::clicked, owner, [owner] { OpenReceiptImport(owner, 0); });
    QObject::connect(sale.SpeedButton2, &QToolButton::clicked, owner, [owner] { OpenReceiptImport(owner, 1); });
}
