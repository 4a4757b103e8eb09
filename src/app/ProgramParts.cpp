#include "ProgramParts.h"

#include "import/ui/ImportWindows.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/reports/ui/WindowPrintSaleHost.h"
#include "sms/SmsQueue.h"
#include "sms/ui/SmsMainWindowHook.h"
#include "ui/TForm_XT_MyHint.h"

#include <QLabel>

namespace {

void installPrintSaleHost()
{
    static WindowPrintSaleHost host;
    host.showWaitWindow = [](const QString& text) {
        TForm_XT_MyHint* hint = Form_XT_MyHint();
        hint->StaticText1->setText(text);
        hint->show();
        hint->repaint();
    };
    host.hideWaitWindow = [] {
        TForm_XT_MyHint* hint = Form_XT_MyHint();
        hint->hide();
        hint->StaticText1->setText(TForm_XT_MyHint::DefaultText);
    };
    host.queueSms = [](int saleId, const QString& billCode) { QueueReceiptSms(saleId, billCode); };
    SetPrintSaleHost(&host);
}

} // namespace

void InstallProgramParts()
{
    RegisterReceiptReportFunctions();
    InstallSmsMainWindowHook();
    installPrintSaleHost();
    RegisterReceiptEntryWindows();
    SetReceiptEntryCreatedHook([](TForm_SS_Sale& sale) { ConnectReceiptImportButtons(sale); });
    RegisterImportWindows();
}
