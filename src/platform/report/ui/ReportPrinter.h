#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>

class QPrinter;

namespace report {

// Whether a print can go anywhere: the print sink when it is set, else the system's
// default printer. False with the message for the user when there is none.
bool printerAvailable(QString* error = nullptr);
// Prints without a dialog to the print sink or the default printer. Never paints into
// nothing: without a printer it returns false with the message.
bool printWithoutDialog(const PreparedReport& report, QString* error = nullptr);
// Paints every page onto the printer, full page, each with its own paper size.
bool paintOnPrinter(const PreparedReport& report, QPrinter& printer, QString* error = nullptr);

QString noPrinterMessage();

} // namespace report
