#pragma once

#include <QString>

namespace report {
class PreparedReport;
class ReportLayout;
}

// What the print routines need from the windows: the preview, the printer, messages, the
// wait window and the SMS queue. The shell registers the window side's implementation;
// without one, printing goes to the print sink only and messages to the prompter.
class PrintSaleHost
{
public:
    virtual ~PrintSaleHost() = default;

    // Shows the prepared report in the modal preview; false when it could not be shown.
    virtual bool previewReport(const report::PreparedReport& report);
    // True when printing can go somewhere (the print sink or a printer); otherwise false
    // with the message for the user.
    virtual bool printerAvailable(QString* error);
    // Prints without a dialog; false with a message when nothing was printed.
    virtual bool printReport(const report::PreparedReport& report, QString* error);
    // Opens the layout designer on the file; the default has none.
    virtual void designReport(report::ReportLayout& layout, const QString& fileName);
    virtual void showMessage(const QString& text);
    virtual void showWait(const QString& text);
    // Hides the wait window and gives it back its default text.
    virtual void hideWait();
    virtual void queueReceiptSms(qint64 saleId, const QString& billCode);
};

// The registered host (a default one when none is registered). The registrant keeps
// ownership; pass nullptr to go back to the default.
PrintSaleHost& CurrentPrintSaleHost();
void SetPrintSaleHost(PrintSaleHost* host);
