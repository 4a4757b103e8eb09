#include "platform/text/ShownDates.h"
#include "platform/text/TextTable.h"

#include <gtest/gtest.h>

TEST(TextTable, RowsKeepTheirFieldsThroughAppendsAndReplacements)
{
    text::TextTable t;
    EXPECT_EQ(t.appendRow({"甲", "", "12.5"}), 0);
    t.addField(u"O'Neil");
    t.addField(QStringView());
    t.addField(qint64(-42));
    EXPECT_EQ(t.endRow(), 1);
    EXPECT_EQ(t.appendRow({}), 2);
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.fields(0), (QStringList{"甲", "", "12.5"}));
    EXPECT_EQ(t.fields(1), (QStringList{"O'Neil", "", "-42"}));
    EXPECT_EQ(t.fieldCount(2), 0);
    // Out of range: empty, never a crash.
    EXPECT_TRUE(t.field(1, 3).isEmpty());
    EXPECT_TRUE(t.field(1, -1).isEmpty());
    EXPECT_TRUE(t.field(5, 0).isEmpty());
    EXPECT_TRUE(t.fields(-1).isEmpty());

    t.replaceRow(0, {"乙", "x"}); // a row may change its number of fields
    EXPECT_EQ(t.fields(0), (QStringList{"乙", "x"}));
    EXPECT_EQ(t.fields(1), (QStringList{"O'Neil", "", "-42"}));
    t.replaceRow(9, {"ignored"});
    EXPECT_EQ(t.rowCount(), 3);
    t.clear();
    EXPECT_EQ(t.rowCount(), 0);
}

// Fields built in place: UTF-8 decoded into the table, a field repeated, rows that overflow a
// block moving whole to the next, across enough rows to fill several blocks and chunks.
TEST(TextTable, FieldsBuiltInPlaceSurviveBlockAndChunkBoundaries)
{
    const QByteArray samples[] = {"SJ0000000001", "系统管理员", "【新增】单据", "", "mixé 2024-05-06", "\xff bad"};
    text::TextTable t;
    const int rows = 200000;
    for (int r = 0; r < rows; ++r) {
        const QByteArray& s = samples[r % 6];
        t.addUtf8Field(s.constData(), s.size());
        t.addField(qint64(r));
        t.repeatField(0);
        t.repeatField(7); // no such field yet: nothing added
        t.endRow();
    }
    ASSERT_EQ(t.rowCount(), rows);
    for (int r : {0, 1, 2, 3, 4, 5, 65535, 65536, 87381, 131072, rows - 1}) {
        const QString expected = QString::fromUtf8(samples[r % 6]);
        EXPECT_EQ(t.fields(r), (QStringList{expected, QString::number(r), expected})) << r;
    }
}

TEST(ShownDates, ProgramFormPassesOtherFormsAreReadOrKept)
{
    struct Case { QString stored; QString date; QString dateTime; };
    const Case cases[] = {
        {"2024-05-06", "2024-05-06", "2024-05-06 00:00:00"},
        {"2024-05-06 09:30:00", "2024-05-06", "2024-05-06 09:30:00"},
        {"2024/5/6", "2024-05-06", "2024-05-06 00:00:00"},
        {"2024-05-06T09:30:00", "2024-05-06", "2024-05-06 09:30:00"},
        {"2024-02-30", "2024-02-30", "2024-02-30"},             // no such day: kept as stored
        {"2024-05-06 25:00:00", "2024-05-06", "2024-05-06 25:00:00"},
        {"不是日期", "不是日期", "不是日期"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString scratch;
        EXPECT_EQ(text::shownDate(c.stored, scratch).toString(), c.date) << c.stored.toStdString();
        EXPECT_EQ(text::shownDateTime(c.stored, scratch).toString(), c.dateTime) << c.stored.toStdString();
    }
    EXPECT_TRUE(text::isDateText(u"2024-12-31"));
    EXPECT_FALSE(text::isDateText(u"2024-12-32"));
    EXPECT_FALSE(text::isDateText(u"2024-12-31 00:00:00"));
}
