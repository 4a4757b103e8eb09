/*
 * Exercises the preview dialog and the printing helper on reports prepared by ReportEngine: page
 * navigation and its stops at either end, export to PDF and to one TIFF per page, printing into a
 * folder named by an environment variable, the error when no printer exists, and the dialog's size
 * against the screen.
 */
#include "ReportTestHelpers.h"
#include "platform/report/ui/ReportPreviewDialog.h"
#include "platform/report/ui/ReportPrinter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QScreen>
#include <gtest/gtest.h>

using namespace report;

TEST(PreviewDialog, NavigatesThreePagesAndExportsThem)
{
    report_testing::registerAmtToCNStandIn();
    ReportEngine engine;
    ASSERT_TRUE(engine.layout().load(report_testing::sampleLayoutPath()));
    // Three copies give three prepared pages, which the navigation and the export counts below
    // rely on.
    engine.layout().setCopies(3);
    engine.setDatasets(report_testing::receiptDatasets());
    engine.prepare();

    ReportPreviewDialog dialog(engine.prepared());
    dialog.show();
    EXPECT_EQ(dialog.pageText(), QStringLiteral("第 1 页 / 共 3 页"));
    dialog.goNext();
    EXPECT_EQ(dialog.pageText(), QStringLiteral("第 2 页 / 共 3 页"));
    dialog.goLast();
    // goNext on the last page and goPrevious on the first leave the page where it is.
    dialog.goNext();
    EXPECT_EQ(dialog.pageText(), QStringLiteral("第 3 页 / 共 3 页"));
    dialog.goFirst();
    dialog.goPrevious();
    EXPECT_EQ(dialog.currentPage(), 1);
    dialog.zoomIn();
    dialog.zoomOut();

    testing_support::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("preview.pdf"));
    QString error;
    ASSERT_TRUE(dialog.exportTo("PDF", pdf, &error)) << error.toStdString();
    EXPECT_EQ(report_testing::pdfPageCount(pdf), 3);
    // TIFF export writes one file per page, so three files must match p*.tif.
    ASSERT_TRUE(dialog.exportTo("TIFF", folder.file(QStringLiteral("p.tif")), &error)) << error.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("p*.tif")}).size(), 3);
}

TEST(PreviewDialog, PrintingGoesToTheSinkWithoutADialog)
{
    testing_support::TempFolder sink;
    // With the sink variable set, printReport writes a PDF into that folder without opening a
    // print dialog; the variable is cleared straight after so later tests are not affected.
    qputenv("SCHOOLRECEIPT_PRINT_SINK", sink.path().toUtf8());
    ReportEngine engine;
    ASSERT_TRUE(engine.layout().load(report_testing::sampleLayoutPath()));
    engine.prepare();
    ReportPreviewDialog dialog(engine.prepared());
    dialog.printReport();
    qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
    EXPECT_TRUE(dialog.printed());
    EXPECT_EQ(QDir(sink.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
}

TEST(ReportPrinter, WithoutSinkOrPrinterNothingIsPaintedAndTheCallerIsTold)
{
    qunsetenv("SCHOOLRECEIPT_PRINT_SINK");
    // The test can only run where no default printer exists; the engine is prepared from one empty
    // page.
    if (printerAvailable())
        GTEST_SKIP() << "this machine has a default printer";
    ReportEngine engine;
    engine.layout().pages << ReportPage();
    engine.prepare();
    QString error;
    EXPECT_FALSE(printWithoutDialog(engine.prepared(), &error));
    EXPECT_EQ(error, noPrinterMessage());
}

TEST(PreviewDialog, FitsTheScreensWorkArea)
{
    report_testing::registerAmtToCNStandIn();
    ReportEngine engine;
    ASSERT_TRUE(engine.layout().load(report_testing::sampleLayoutPath()));
    engine.setDatasets(report_testing::receiptDatasets());
    engine.prepare();
    ReportPreviewDialog dialog(engine.prepared());
    dialog.show();
    // The whole frame, title bar included, must fit inside the screen's available geometry.
    const QRect available = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().width(), available.width());
    EXPECT_LE(dialog.frameGeometry().height(), available.height());
}
