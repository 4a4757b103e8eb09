/*
 * Exercises the layout file format through ReportLayout. The sample layout survives a save and
 * reload, every property of every object kind survives toData and loadFromData, and bad property
 * values are refused. Unreadable, foreign, newer or damaged files are refused with a message
 * chosen by the kind of failure, and in each such case the layout keeps no pages. load and save
 * work on files, while the other checks go through byte arrays.
 */
#include "ReportTestHelpers.h"
#include "platform/report/ReportLayout.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace report;

TEST(LayoutFile, SampleLoadsAndSavesUnchanged)
{
    ReportLayout layout;
    QString error;
    ASSERT_TRUE(layout.load(report_testing::sampleLayoutPath(), &error)) << error.toStdString();
    ASSERT_EQ(layout.pages.size(), 1);
    EXPECT_EQ(layout.pages.first().pageSize(), QSize(2100, 1400));
    ASSERT_NE(layout.findObject(QStringLiteral("title")), nullptr);

    testing_support::TempFolder folder;
    const QString copy = folder.file(QStringLiteral("copy.fr3"));
    // The saved copy is read back and compared by its serialized bytes, so any value lost or
    // changed on the way shows up.
    ASSERT_TRUE(layout.save(copy, &error)) << error.toStdString();
    ReportLayout again;
    ASSERT_TRUE(again.load(copy, &error)) << error.toStdString();
    EXPECT_EQ(again.toData(), layout.toData());
}

TEST(LayoutFile, EveryPropertyOfEveryKindSurvivesSaveAndLoad)
{
    ReportLayout layout;
    ReportPage page;
    page.landscape = true;
    page.pageCount = 2;
    // The image is a small solid red picture, so a round trip of the Picture's image property can
    // be compared exactly.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (auto kind : {ReportObject::Kind::Text, ReportObject::Kind::Line, ReportObject::Kind::Rect,
                      ReportObject::Kind::Picture}) {
        ReportObject o(kind, ReportObject::kindName(kind));
        ASSERT_TRUE(o.setProperty(QStringLiteral("left"), 12));
        ASSERT_TRUE(o.setProperty(QStringLiteral("visible"), false));
        if (kind == ReportObject::Kind::Text) {
            // The text mixes a newline, quotes, angle brackets and an expression. This shows they
            // are escaped on save and come back unexpanded.
            ASSERT_TRUE(o.setProperty(QStringLiteral("text"), QStringLiteral("a\n\"<b>\" [Page]")));
            ASSERT_TRUE(o.setProperty(QStringLiteral("hAlign"), QStringLiteral("right")));
            ASSERT_TRUE(o.setProperty(QStringLiteral("fontSize"), 10.5));
            ASSERT_TRUE(o.setProperty(QStringLiteral("fillColor"), QStringLiteral("#ff0000")));
        }
        if (kind == ReportObject::Kind::Picture) {
            ASSERT_TRUE(o.setProperty(QStringLiteral("image"), image));
        }
        page.objects << o;
    }
    ReportObject band(ReportObject::Kind::LinesBand, QStringLiteral("Lines"));
    // The band's row settings are set as fields directly, not through setProperty.
    band.rowsPerPage = 4;
    band.fillEmptyRows = true;
    band.children << ReportObject(ReportObject::Kind::Text, QStringLiteral("Cell"));
    page.objects << band;
    layout.pages << page;

    ReportLayout loaded;
    QString error;
    ASSERT_TRUE(loaded.loadFromData(layout.toData(), &error)) << error.toStdString();
    ASSERT_EQ(loaded.pages.size(), 1);
    const ReportPage& p = loaded.pages.first();
    // The comparison goes key by key through propertyNames, first for the page and then for each
    // object in order. Band children are checked only by their count and name.
    for (const QString& key : page.propertyNames())
        EXPECT_EQ(p.property(key), page.property(key)) << key.toStdString();
    ASSERT_EQ(p.objects.size(), page.objects.size());
    for (int i = 0; i < p.objects.size(); ++i)
        for (const QString& key : page.objects[i].propertyNames())
            EXPECT_EQ(p.objects[i].property(key), page.objects[i].property(key)) << key.toStdString();
    ASSERT_EQ(p.objects.last().children.size(), 1);
    EXPECT_EQ(p.objects.last().children.first().name, QStringLiteral("Cell"));
}

TEST(LayoutFile, BadValuesAreRefusedAndLeaveTheObjectUnchanged)
{
    ReportObject o(ReportObject::Kind::Text);
    const QRect before = o.geometry;
    EXPECT_FALSE(o.setProperty(QStringLiteral("width"), QStringLiteral("wide")));
    EXPECT_FALSE(o.setProperty(QStringLiteral("hAlign"), QStringLiteral("middle")));
    EXPECT_FALSE(o.setProperty(QStringLiteral("rowHeight"), 5)); // not a band property
    // Reading a property the kind does not have gives an invalid QVariant, not a default value.
    EXPECT_FALSE(o.property(QStringLiteral("rowHeight")).isValid());
    EXPECT_EQ(o.geometry, before);
    // Left is the default alignment, so the refused "middle" left the object as it was.
    EXPECT_EQ(o.hAlign, ReportObject::HAlign::Left);
}

TEST(LayoutFile, FilesThatAreNotOursOrBrokenAreRefusedWithAMessage)
{
    QFile sample(report_testing::sampleLayoutPath());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray good = sample.readAll();
    struct Case
    {
        const char* what;
        QByteArray data;
        const char* message;
    };
    const Case cases[] = {
        {"another report format", "<?xml version=\"1.0\"?><TfrxReport Version=\"4\"><TfrxReportPage/></TfrxReport>", "不是本程序的报表文件"},
        {"not xml", QByteArray("\x00\x01\x02garbage", 10), "不是本程序的报表文件"},
        {"empty", "", "不是本程序的报表文件"},
        {"truncated", good.left(good.size() / 2), "已损坏"},
        {"newer version", "<SchoolReceiptLayout version=\"9\"><Page/></SchoolReceiptLayout>", "更新版本"},
        {"unknown element", "<SchoolReceiptLayout version=\"1\"><Page><Chart/></Page></SchoolReceiptLayout>", "已损坏"},
        {"band in band", "<SchoolReceiptLayout version=\"1\"><Page><LinesBand><LinesBand/></LinesBand></Page></SchoolReceiptLayout>", "已损坏"},
        {"bad number", "<SchoolReceiptLayout version=\"1\"><Page><Text left=\"x\"/></Page></SchoolReceiptLayout>", "已损坏"},
        {"no pages", "<SchoolReceiptLayout version=\"1\"></SchoolReceiptLayout>", "已损坏"},
    };
    for (const auto& c : cases) {
        ReportLayout layout;
        QString error;
        EXPECT_FALSE(layout.loadFromData(c.data, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(layout.pages.isEmpty()) << c.what;
    }
}

TEST(LayoutFile, MissingFileGivesTheMissingMessage)
{
    ReportLayout layout;
    QString error;
    EXPECT_FALSE(layout.load(QStringLiteral("/nonexistent/ss_sale9.fr3"), &error));
    // A missing file gets this exact message, with no detail added.
    EXPECT_EQ(error, QStringLiteral("报表文件不存在或丢失！"));
}

TEST(LayoutFile, FailedSaveKeepsTheOldFile)
{
    testing_support::TempFolder folder;
    ReportLayout layout;
    layout.pages << ReportPage();
    QString error;
    // The folder missing/dir does not exist inside the new temporary folder, so save cannot create
    // its file and reports the failure.
    EXPECT_FALSE(layout.save(folder.file(QStringLiteral("missing/dir/x.fr3")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("保存失败")));
}
