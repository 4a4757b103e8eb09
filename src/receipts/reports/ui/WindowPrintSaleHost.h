#pragma once

#include "receipts/reports/PrintSaleHost.h"

#include <functional>

class QWidget;

// The window side of the print routines: the preview dialog, the default printer (or the
// print sink), messages through the prompter. The shell registers one with SetPrintSaleHost
// and hands it the wait window and the SMS queue.
class WindowPrintSaleHost : public PrintSaleHost
{
public:
    explicit WindowPrintSaleHost(QWidget* dialogParent = nullptr) : m_parent(dialogParent) {}

    std::function<void(const QString&)> showWaitWindow;
    std::function<void()> hideWaitWindow;
    std::function<void(qint64, const QString&)> queueSms;
    std::function<void(report::ReportLayout&, const QString&)> openDesigner;

    bool previewReport(const report::PreparedReport& report) override;
    bool printerAvailable(QString* error) override;
    bool printReport(const report::PreparedReport& report, QString* error) override;
    void designReport(report::ReportLayout& layout, const QString& fileName) override;
    void showWait(const QString& text) override;
    void hideWait() override;
    void queueReceiptSms(qint64 saleId, const QString& billCode) override;

private:
    QWidget* m_parent;
};
