#pragma once

#include "platform/report/ReportEngine.h"

#include <QString>
#include <QStringList>

namespace report_testing {

QString sampleLayoutPath();
// Stand-in AmtToCN for the amounts the tests use (the real one lives with receipt entry).
void registerAmtToCNStandIn();
// A program's output, or an empty text when it could not run.
QString runTool(const QString& program, const QStringList& arguments);
QString pdfText(const QString& pdf, int page = 0); // page 0: all pages
int pdfPageCount(const QString& pdf);

// Datasets of an in-memory receipt: total 125 and three lines.
QList<report::ReportDataset> receiptDatasets(const QString& billCode = QStringLiteral("SK0001"),
                                             double total = 125,
                                             const QStringList& lineNames = {QStringLiteral("学费"), QStringLiteral("书本费"), QStringLiteral("资料费")});

} // namespace report_testing
