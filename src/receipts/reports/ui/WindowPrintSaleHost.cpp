#include "WindowPrintSaleHost.h"

#include "platform/report/ui/ReportPreviewDialog.h"
#include "platform/report/ui/ReportPrinter.h"

bool WindowPrintSaleHost::previewReport(const report::PreparedReport& prepared)
{
    report::ReportPreviewDialog dialog(prepared, m_parent);
    dialog.exec();
    return true;
}

bool WindowPrintSaleHost::printerAvailable(QString* error)
{
    return report::printerAvailable(error);
}

bool WindowPrintSaleHost::printReport(const report::PreparedReport& prepared, QString* error)
{
    return report::printWithoutDialog(prepared, error);
}

void WindowPrintSaleHost::designReport(report::ReportLayout& layout, const QString& fileName)
{
    if (openDesigner)
        openDesigner(layout, fileName);
}

void WindowPrintSaleHost::showWait(const QString& text)
{
    if (showWaitWindow)
        showWaitWindow(text);
}

void WindowPrintSaleHost::hideWait()
{
    if (hideWaitWindow)
        hideWaitWindow();
}

void WindowPrintSaleHost::queueReceiptSms(qint64 saleId, const QString& billCode)
{
    if (queueSms)
        queueSms(saleId, billCode);
    else
        PrintSaleHost::queueReceiptSms(saleId, billCode);
}
