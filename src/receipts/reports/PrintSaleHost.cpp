#include "PrintSaleHost.h"

#include "platform/report/PrintSink.h"
#include "platform/sys/Prompter.h"

#include <QDebug>

namespace {

PrintSaleHost* g_host = nullptr;

} // namespace

bool PrintSaleHost::previewReport(const report::PreparedReport&)
{
    return false;
}

bool PrintSaleHost::printerAvailable(QString* error)
{
    if (!report::printSinkFolder().isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("没有找到打印机，请先安装打印机！");
    return false;
}

bool PrintSaleHost::printReport(const report::PreparedReport& prepared, QString* error)
{
    const QString folder = report::printSinkFolder();
    if (folder.isEmpty())
        return printerAvailable(error);
    return !report::printToSink(prepared, folder, error).isEmpty();
}

void PrintSaleHost::designReport(report::ReportLayout&, const QString&) {}

void PrintSaleHost::showMessage(const QString& text)
{
    sys::prompter().information(QStringLiteral("提示"), text);
}

void PrintSaleHost::showWait(const QString&) {}

void PrintSaleHost::hideWait() {}

void PrintSaleHost::queueReceiptSms(qint64 saleId, const QString& billCode)
{
    qWarning() << "no SMS queue registered; receipt" << saleId << billCode << "not queued";
}

PrintSaleHost& CurrentPrintSaleHost()
{
    static PrintSaleHost fallback;
    return g_host ? *g_host : fallback;
}

void SetPrintSaleHost(PrintSaleHost* host)
{
    g_host = host;
}
