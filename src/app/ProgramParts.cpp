#include "ProgramParts.h"

#include "core/ui/CoreSettingsWindows.h"
#include "import/ui/ImportWindows.h"
#include "masterdata/ui/MasterDataWindows.h"
#include "masterdata/ui/TForm_AA_Company_Select1.h"
#include "platform/report/ui/TForm_ReportDesigner.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "receipts/entry/ui/ReceiptEntryWindows.h"
#include "receipts/reports/PrintSale.h"
#include "receipts/reports/ui/ReceiptReportWindows.h"
#include "receipts/reports/ui/ReceiptSmsDialogs.h"
#include "receipts/reports/ui/WindowPrintSaleHost.h"
#include "sms/SmsQueue.h"
#include "sms/ui/SmsMainWindowHook.h"
#include "sms/ui/SmsWindows.h"
#include "sms/ui/TForm_SM_Send1.h"
#include "ui/TForm_XT_MyHint.h"

#include <QApplication>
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
    host.queueSms = [](qint64 saleId, const QString& billCode) { QueueReceiptSms(saleId, billCode); };
    host.openDesigner = [](report::ReportLayout& layout, const QString& fileName) {
        report::OpenReportDesigner(QApplication::activeWindow(), layout, fileName, frxReport1().datasets());
    };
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
    RegisterCoreSettingsWindows();
    RegisterMasterDataWindows();
    RegisterSmsWindows();
    TForm_SM_Send1::setStudentPicker(&PickStudentsForSms);
    RegisterReceiptReportWindows();
    SetReceiptSmsDialogs({[](QWidget* owner, qint64 saleId, const QString& billCode) {
                              OpenSingleSmsDialog(owner, saleId, billCode);
                          },
                          [](QWidget* owner, ListView* list, int checkedCount) {
                              OpenBatchSmsDialog(owner, list, checkedCount, 4);
                          }});
}
