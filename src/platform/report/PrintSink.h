#pragma once

#include "PreparedReport.h"

#include <QString>

namespace report {

// SCHOOLRECEIPT_PRINT_SINK=DIR turns every print into a PDF file in DIR.
QString printSinkFolder();
// Writes the report as the next numbered PDF in the folder (print-0001.pdf …); returns its
// path, or an empty text with a message on failure.
QString printToSink(const PreparedReport& report, const QString& folder, QString* error = nullptr);

} // namespace report
