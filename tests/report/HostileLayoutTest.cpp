/*
 * Feeds ReportLayout and ReportObject values at and past their limits. It checks that loading
 * refuses them with the damaged-file message, that setProperty rejects them without changing the
 * object, and that a band whose rows would outnumber kMaxRowsPerPage prepares only up to that cap.
 * layoutWith wraps the given page attributes and object elements in a minimal version-1 document,
 * so each case differs only in the values under test.
 */
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

QByteArray layoutWith(const char* page, const char* objects)
{
    // The page attribute text is pasted straight after "<Page ", so an empty string gives a page
    // with default attributes.
    return QByteArray("<SchoolReceiptLayout version=\"1\"><Page ") + page + ">" + objects
        + "</Page></SchoolReceiptLayout>";
}

} // namespace

// Values that once overflowed the arithmetic of preparing, or made one small file prepare
// into millions of objects, are refused when the file is read.
TEST(HostileLayout, OutOfRangeValuesAreRefusedWithAMessage)
{
    struct Case
    {
        const char* what;
        QByteArray data;
    };
    const Case cases[] = {
        {"position at the end of the int range", layoutWith("marginLeft=\"100\"", "<Text left=\"2147483647\" width=\"2000000000\"/>")},
        {"position moved past the int range", layoutWith("marginLeft=\"100\"", "<Text left=\"2147483600\"/>")},
        {"negative position past the int range", layoutWith("", "<Line top=\"-2147483648\"/>")},
        {"line width past 10 m", layoutWith("", "<Rect lineWidth=\"2147483647\"/>")},
        {"rows per page past the int range", layoutWith("", "<LinesBand rowsPerPage=\"2147483647\"><Text/></LinesBand>")},
        {"row height whose rows overflow",
         layoutWith("", "<LinesBand rowHeight=\"2000000000\" rowsPerPage=\"3\" fillEmptyRows=\"true\"><Text/></LinesBand>")},
        {"copies of filled rows past memory",
         layoutWith("pageCount=\"1000\"",
                    "<LinesBand rowsPerPage=\"1000\" fillEmptyRows=\"true\"><Text/><Text/><Text/></LinesBand>")},
    };
    // Each case uses a fresh layout, so the empty pages list shows that a refused load leaves
    // nothing partly read.
    for (const auto& c : cases) {
        ReportLayout layout;
        QString error;
        EXPECT_FALSE(layout.loadFromData(c.data, &error)) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("已损坏"))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(layout.pages.isEmpty()) << c.what;
    }
}

TEST(HostileLayout, SettingAnOutOfRangeValueLeavesTheObjectUnchanged)
{
    struct Case
    {
        ReportObject::Kind kind;
        const char* property;
        int value;
    };
    // Each value sits one step outside its limit, or is a negative height. Comparing the property
    // before and after shows that a refused set keeps the old value.
    const Case cases[] = {
        {ReportObject::Kind::Text, "left", ReportObject::kMaxExtent + 1},
        {ReportObject::Kind::Text, "top", -ReportObject::kMaxExtent - 1},
        {ReportObject::Kind::Text, "width", ReportObject::kMaxExtent + 1},
        {ReportObject::Kind::Line, "height", -1},
        {ReportObject::Kind::Rect, "lineWidth", ReportObject::kMaxExtent + 1},
        {ReportObject::Kind::LinesBand, "rowHeight", ReportObject::kMaxExtent + 1},
        {ReportObject::Kind::LinesBand, "rowsPerPage", ReportObject::kMaxRowsPerPage + 1},
    };
    for (const auto& c : cases) {
        ReportObject o(c.kind);
        const QString key = QString::fromLatin1(c.property);
        const QVariant before = o.property(key);
        EXPECT_FALSE(o.setProperty(key, c.value)) << c.property;
        EXPECT_EQ(o.property(key), before) << c.property;
    }
    // The limits themselves are accepted, so the ranges are inclusive at both ends, including the
    // negative extent.
    ReportObject band(ReportObject::Kind::LinesBand);
    EXPECT_TRUE(band.setProperty(QStringLiteral("left"), -ReportObject::kMaxExtent));
    EXPECT_TRUE(band.setProperty(QStringLiteral("width"), ReportObject::kMaxExtent));
    EXPECT_TRUE(band.setProperty(QStringLiteral("rowsPerPage"), ReportObject::kMaxRowsPerPage));
}

TEST(HostileLayout, ABandOfTinyRowsPreparesAtMostTheRowLimitOnAPage)
{
    ReportLayout layout;
    QString error;
    // A band height of 99000 with rowHeight 1 would give 99000 rows. rowsOnPage reports
    // kMaxRowsPerPage instead.
    ASSERT_TRUE(layout.loadFromData(
        layoutWith("paperHeight=\"100000\"",
                   "<LinesBand name=\"Lines\" height=\"99000\" rowHeight=\"1\" fillEmptyRows=\"true\"><Text text=\"[Line]\"/></LinesBand>"),
        &error))
        << error.toStdString();
    const ReportObject* band = layout.findObject(QStringLiteral("Lines"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->rowsOnPage(), ReportObject::kMaxRowsPerPage);

    ReportEngine engine;
    engine.setLayout(layout);
    engine.prepare();
    ASSERT_EQ(engine.prepared().pageCount(), 1);
    // The layout holds only the band, which has one Text child and no data, so each filled row
    // adds one item. The single page therefore holds exactly as many items as the row limit.
    EXPECT_EQ(engine.prepared().pages.first().items.size(), ReportObject::kMaxRowsPerPage);
}
