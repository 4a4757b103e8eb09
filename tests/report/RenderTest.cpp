#include "ReportTestHelpers.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFonts.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace report;
using report_testing::pdfPageCount;
using report_testing::pdfText;

namespace {

ReportEngine sampleEngine()
{
    report_testing::registerAmtToCNStandIn();
    ReportEngine engine;
    QString error;
    EXPECT_TRUE(engine.layout().load(report_testing::sampleLayoutPath(), &error)) << error.toStdString();
    engine.layout().findObject(QStringLiteral("Title"))->text = QStringLiteral("岚帆测试学校收据");
    engine.setDate(QDate(2024, 5, 1));
    return engine;
}

// A page with a title, a page number and a band of two rows per page.
ReportLayout flowingLayout()
{
    ReportLayout layout;
    ReportPage page;
    ReportObject title(ReportObject::Kind::Text, QStringLiteral("Title"));
    title.text = QStringLiteral("固定标题");
    ReportObject pageNo(ReportObject::Kind::Text, QStringLiteral("PageNo"));
    pageNo.text = QStringLiteral("[Page]/[TotalPages]");
    ReportObject band(ReportObject::Kind::LinesBand, QStringLiteral("Lines"));
    band.geometry = QRect(0, 100, 1000, 200);
    band.rowHeight = 50;
    band.rowsPerPage = 2;
    ReportObject cell(ReportObject::Kind::Text, QStringLiteral("Name"));
    cell.text = QStringLiteral("[Line]:[frxDBDataset2.\"名称\"]");
    band.children << cell;
    page.objects << title << pageNo << band;
    layout.pages << page;
    return layout;
}

} // namespace

TEST(Prepare, LinesFlowOntoFurtherPagesWithTheStaticObjectsRepeated)
{
    ReportEngine engine;
    engine.setLayout(flowingLayout());
    engine.setDatasets(report_testing::receiptDatasets(
        QStringLiteral("A"), 1, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五")}));
    engine.prepare();
    const auto& prepared = engine.prepared();
    ASSERT_EQ(prepared.pageCount(), 3);
    EXPECT_EQ(prepared.pageText(0), QStringLiteral("固定标题\n1/3\n1:一\n2:二"));
    EXPECT_EQ(prepared.pageText(2), QStringLiteral("固定标题\n3/3\n5:五"));
    // Row positions: the band's top plus the row's offset, inside the margins.
    EXPECT_EQ(prepared.pages[0].items[3].geometry.top(), 100 + 100 + 50);

    engine.layout().pages[0].objects[2].fillEmptyRows = true;
    engine.prepare();
    EXPECT_EQ(engine.prepared().pageText(2), QStringLiteral("固定标题\n3/3\n5:五\n:"));
}

TEST(Prepare, CopiesAndAppendedReceipts)
{
    ReportEngine engine;
    engine.setLayout(flowingLayout());
    engine.layout().setCopies(3);
    engine.setDatasets(report_testing::receiptDatasets(QStringLiteral("A"), 1, {QStringLiteral("一")}));
    engine.prepare();
    ASSERT_EQ(engine.prepared().pageCount(), 3);
    EXPECT_EQ(engine.prepared().pageText(1), QStringLiteral("固定标题\n2/3\n1:一"));

    engine.layout().setCopies(1); // 1 keeps the layout's own count
    EXPECT_EQ(engine.layout().pages[0].pageCount, 3);
    engine.layout().pages[0].pageCount = 1;
    engine.setDatasets(report_testing::receiptDatasets(QStringLiteral("B"), 1, {QStringLiteral("乙")}));
    engine.prepare(true);
    ASSERT_EQ(engine.prepared().pageCount(), 4);
    EXPECT_EQ(engine.prepared().pageText(3), QStringLiteral("固定标题\n1/1\n1:乙"));
}

TEST(Render, SampleReceiptPdfHoldsTheReceiptAsTextInAnEmbeddedCjkFont)
{
    ReportEngine engine = sampleEngine();
    engine.setDatasets(report_testing::receiptDatasets());
    engine.prepare();
    ASSERT_EQ(engine.prepared().pageCount(), 1);
    testing_support::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("receipt.pdf"));
    QString error;
    ASSERT_TRUE(exportPdf(engine.prepared(), pdf, &error)) << error.toStdString();

    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString info = report_testing::runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 397"))) << info.toStdString(); // 210 x 140 mm
    
    EXPECT_TRUE(info.contains(QStringLiteral("Velmo")));
    const QString text = pdfText(pdf).remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("岚帆测试学校收据"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SK0001")));
    EXPECT_TRUE(text.contains(QStringLiteral("壹佰贰拾伍元整")));
    const int a = text.indexOf(QStringLiteral("学费")), b = text.indexOf(QStringLiteral("书本费")),
              c = text.indexOf(QStringLiteral("资料费"));
    EXPECT_TRUE(a >= 0 && a < b && b < c) << text.toStdString();
    const QString fonts = report_testing::runTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYi"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("yes"))) << fonts.toStdString();
}

TEST(Render, BlankFormShowsACircledXInEveryDigitBox)
{
    ReportEngine engine = sampleEngine();
    engine.setDatasets({ReportDataset(QStringLiteral("frxDBDataset1"), {}), ReportDataset(QStringLiteral("frxDBDataset2"), {})});
    engine.prepare();
    testing_support::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("blank.pdf"));
    ASSERT_TRUE(exportPdf(engine.prepared(), pdf));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("ⓧ")), 10) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SK0001")));
}

TEST(Render, ChineseTextAndTheCircledXHaveGlyphsInTheDefaultFont)
{
    for (const QString& family : {QString(), QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("黑体"),
                                  QStringLiteral("Tahoma"), QStringLiteral("Arial")}) {
        const QFontMetrics metrics(reportFont(family, 10, false, false, false));
        for (char32_t ch : {U'收', U'据', U'壹', U'ⓧ', U'￥'})
            EXPECT_TRUE(metrics.inFontUcs4(ch)) << family.toStdString() << " " << uint(ch);
        EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("收据")), 0);
    }
}

TEST(Render, ImagesInEveryFormatHaveThePageWidthAtTheResolution)
{
    ReportEngine engine = sampleEngine();
    engine.setDatasets(report_testing::receiptDatasets());
    engine.prepare();
    testing_support::TempFolder folder;
    const int dpi = 100;
    const int width = qRound(210 / 25.4 * dpi);
    struct Case
    {
        const char* suffix;
        QByteArray format;
        const char* fileSays;
    };
    const Case cases[] = {{"png", "PNG", "PNG image"},
                          {"jpg", "JPEG", "JPEG image"},
                          {"bmp", "BMP", "PC bitmap"},
                          {"tif", "TIFF", "TIFF image"},
                          {"gif", "GIF", "GIF image data, version 89a"}};
    for (const auto& c : cases) {
        const QString name = folder.file(QStringLiteral("page.") + QString::fromLatin1(c.suffix));
        QString error;
        const bool ok = c.format == "GIF" ? exportGif(engine.prepared(), name, dpi, &error)
                                          : exportImages(engine.prepared(), name, c.format, dpi, &error);
        ASSERT_TRUE(ok) << c.suffix << " " << error.toStdString();
        const QString says = report_testing::runTool(QStringLiteral("file"), {name});
        EXPECT_TRUE(says.contains(QString::fromLatin1(c.fileSays))) << says.toStdString();
        EXPECT_EQ(QImageReader(name).size().width(), width) << c.suffix;
    }
}

TEST(Render, MultiPageImagesGoToOneFilePerPage)
{
    ReportEngine engine = sampleEngine();
    engine.layout().setCopies(2);
    engine.setDatasets(report_testing::receiptDatasets());
    engine.prepare();
    testing_support::TempFolder folder;
    QStringList written;
    ASSERT_TRUE(exportGif(engine.prepared(), folder.file(QStringLiteral("r.gif")), 50, nullptr, &written));
    EXPECT_EQ(written, (QStringList{folder.file(QStringLiteral("r.gif")), folder.file(QStringLiteral("r_2.gif"))}));
    EXPECT_TRUE(QFileInfo::exists(written.last()));
}

TEST(Render, ExportToAnUnwritablePlaceFailsWithAMessage)
{
    ReportEngine engine = sampleEngine();
    engine.prepare();
    QString error;
    EXPECT_FALSE(exportPdf(engine.prepared(), QStringLiteral("/nonexistent/dir/r.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(exportPdf(PreparedReport(), QStringLiteral("/tmp/x.pdf"), &error));
}
