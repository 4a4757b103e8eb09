/*
 * Tests ListWindow and its ListView through SampleList, a two-column subclass. Its loadRows hands
 * back whatever rows a test assigned, and its rowSelected records each row the selection event
 * reports. Each row is given as visible cells and hidden values. In these tests the first hidden
 * value shows up as CurrentId, and withChecks makes the second one the flag, where "-1" turns the
 * text red. The tests cover sorting by header with one direction flag shared by all columns,
 * checked counts and status-bar panels, row colours, removal of checked rows, and row handles.
 * They also cover xlsx export, whose cell types are checked in the sheet XML read straight from
 * the file.
 */
#include "platform/sheet/Workbook.h"
#include "support/TestSupport.h"
#include "ui/ListViewExport.h"
#include "ui/ListWindow.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <zip.h>

namespace {

class SampleList : public ListWindow
{
public:
    explicit SampleList(const Options& options) : ListWindow(options)
    {
        setColumns({{QStringLiteral("名称"), 100}, {QStringLiteral("金额"), 80, Qt::AlignRight}});
    }
    std::vector<ListRow> rows;
    QStringList selectedRows; // the rows the selection event reported, in order

protected:
    // Returns a copy of rows, so a test sets rows and then calls Reload.
    std::vector<ListRow> loadRows() override { return rows; }
    void rowSelected(const ListItem& item) override { selectedRows << item.text(0); }
};

// Aqua is the background of selected and checked rows, Red the text of flagged rows, and
// MoneyGreen the background of the totals row.
const QColor Aqua(0, 255, 255);
const QColor Red(255, 0, 0);
const QColor MoneyGreen(192, 220, 192);

ListWindow::Options withChecks()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("学员目录");
    o.checkBoxes = true;
    // Picks hidden value 1 as the flag. In the tests, a row whose flag is "-1" is drawn with red
    // text.
    o.flagHidden = 1;
    return o;
}

// The texts of column c, top row first, as the view now shows them.
QStringList column(const ListView* list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

// The status-bar label texts in findChildren order, which the tests expect as total, current row,
// then checked count.
QStringList panels(const ListWindow& w)
{
    QStringList texts;
    for (QLabel* l : w.StatusBar1->findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

ListWindow::Options withTotals()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("单据明细");
    // Treats the last row as the totals row, which keeps its green background and stays last when
    // sorted.
    o.totalsRow = true;
    return o;
}

// The XML of a cell of the first worksheet: tells a number or date cell (no t="...") from
// a text cell, which the sheet reader's texts cannot.
QString cellXml(const QString& path, const QString& ref)
{
    // Returns an empty string if the file will not open as a zip, if it has no first worksheet, or
    // if no cell matches ref.
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray xml;
    if (zip_file_t* f = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0)) {
        char buffer[4096];
        zip_int64_t n;
        // Reads the worksheet in 4096-byte chunks until zip_fread returns zero or an error.
        while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
            xml.append(buffer, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(zip);
    // Matches only the opening tag of the cell whose r attribute equals ref, for example <c r="B2"
    // s="1">. Its t attribute is checked by the callers.
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*>").arg(ref));
    return cell.match(QString::fromUtf8(xml)).captured(0);
}

} // namespace

TEST(ListWindow, HeaderClicksShareOneDirectionFlag)
{
    SampleList w(withChecks());
    w.rows = {{{"b", "10"}, {"1", "0"}}, {{"A", "2"}, {"2", "0"}}, {{"c", "1.00001"}, {"3", "0"}},
              {{"d", "1.00002"}, {"4", "0"}}};
    w.Reload();
    // The flag starts so that the first click sorts descending. Case is folded, so "A" lands below
    // "b".
    w.ListView1ColumnClick(0); // text, first click: from the highest text down
    EXPECT_EQ(column(w.ListView1, 0).join(','), "d,c,b,A");
    w.ListView1ColumnClick(0);
    EXPECT_EQ(column(w.ListView1, 0).join(','), "A,b,c,d");
    // Column 1 compares numbers, so 2 comes before 10. c and d may come in either order, because
    // the comparison treats 1.00001 and 1.00002 as equal.
    w.ListView1ColumnClick(1); // the shared flag flips again: numbers from the smallest up
    const QStringList amounts = column(w.ListView1, 1);
    EXPECT_EQ(amounts.first().left(3), "1.0");
    EXPECT_EQ(amounts.last(), "10");
    w.ListView1ColumnClick(1);
    EXPECT_EQ(column(w.ListView1, 1).first(), "10");
    EXPECT_EQ(CompareListTexts("1.00001", "1.00002", false), 0);
    // An empty cell and "-" compare equal and raise no error.
    EXPECT_EQ(CompareListTexts("", "-", false), 0); // unreadable cells sort without an error
}

TEST(ListWindow, CheckedCountFollowsClicksAndTheThreeCommands)
{
    SampleList w(withChecks());
    for (int i = 0; i < 10; ++i)
        w.rows.push_back({{QString::number(i), "1"}, {QString::number(i + 1), i == 3 ? "-1" : "0"}});
    w.Reload();
    EXPECT_EQ(panels(w).join('|'), "总记录：10|当前行：1|已勾选：0");
    // Traced: CheckAll gives 10, unchecking one gives 9, InvertAll leaves only that one (1), and
    // ClearAll gives 0.
    w.CheckAll();
    EXPECT_EQ(w.CheckedCount, 10);
    w.ListView1->topLevelItem(4)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(w.CheckedCount, 9);
    EXPECT_EQ(panels(w).last(), "已勾选：9");
    w.InvertAll();
    EXPECT_EQ(w.CheckedCount, 1);
    EXPECT_EQ(w.checkedOrSelectedRows().size(), 1);
    w.ClearAll();
    // With nothing checked, the selected row alone is returned. That is the first row after the
    // load, with id 1.
    EXPECT_EQ(w.checkedOrSelectedRows().size(), 1); // the selected row when none is checked
    EXPECT_EQ(w.CurrentId, 1);
    // The flagged row is red; checked rows are aqua.
    EXPECT_EQ(w.ListView1->topLevelItem(3)->foreground(0).color(), QColor(255, 0, 0));
    w.ListView1->topLevelItem(5)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w.ListView1->topLevelItem(5)->background(1).color(), QColor(0, 255, 255));
}

TEST(ListWindow, EmptyListPanelsAndEscCloses)
{
    SampleList w(withChecks());
    w.show();
    // With no rows, all three panels read zero even though Reload was never called.
    EXPECT_EQ(panels(w).join('|'), "总记录：0|当前行：0|已勾选：0");
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(ListWindow, RowColoursComeFromTheRowsState)
{
    SampleList w(withChecks());
    for (int i = 0; i < 5; ++i)
        w.rows.push_back({{QString::number(i), "1"}, {QString::number(i + 1), i == 2 ? "-1" : "0"}});
    w.Reload();
    w.ListView1->topLevelItem(3)->setCheckState(0, Qt::Checked);
    // Odd rows take their tint from the palette's ToolTipBase colour.
    const QColor tint = w.ListView1->palette().color(QPalette::ToolTipBase);
    struct Case { int row; QColor background; QColor text; };
    const Case cases[] = {
        {0, Aqua, QColor()},      // selected (the load selects the first row): aqua
        {1, tint, QColor()},      // odd: tinted
        {2, QColor(), Red},       // flagged: red text
        {3, Aqua, QColor()},      // checked: aqua wins over the tint
        {4, QColor(), QColor()},  // even: plain
    };
    for (const Case& c : cases) {
        const ListItem item = w.ListView1->topLevelItem(c.row);
        for (int column : {0, 1}) {
            for (const auto& [brush, colour] : {std::pair{item.background(column), c.background},
                                                std::pair{item.foreground(column), c.text}}) {
                // An invalid QColor in a case means that brush must be unset (NoBrush), not a
                // colour.
                if (colour.isValid()) {
                    EXPECT_EQ(brush.color(), colour) << c.row;
                } else {
                    EXPECT_EQ(brush.style(), Qt::NoBrush) << c.row;
                }
            }
        }
    }
    // The selected row is drawn aqua whatever its position, its text keeps the text colour.
    EXPECT_EQ(w.ListView1->palette().color(QPalette::Highlight), Aqua);
    EXPECT_EQ(w.ListView1->palette().color(QPalette::HighlightedText), w.ListView1->palette().color(QPalette::Text));
}

TEST(ListWindow, SortKeepsTheTotalsRowLastAndReadsNumbersAsNumbers)
{
    SampleList w(withTotals());
    // The fourth row ("-", total 119, empty id) is the totals row.
    w.rows = {{{"b", "9"}, {"1"}}, {{"A", "100"}, {"2"}}, {{"c", "10"}, {"3"}}, {{"-", "119"}, {""}}};
    w.Reload();
    // The totals row must stay at position 3 with its green background.
    EXPECT_EQ(w.ListView1->topLevelItem(3).background(0).color(), MoneyGreen);
    struct Case { int column; QString expected; };
    // The shared flag starts at 1: every click flips it, whatever the column.
    const Case cases[] = {
        {0, "c,b,A,-"},   // text, from the highest down, folding a-z only
        {0, "A,b,c,-"},
        {1, "9,10,100,119"}, // numbers, from the smallest up (not "10,100,9")
        {1, "100,10,9,119"},
    };
    for (const Case& c : cases) {
        w.ListView1ColumnClick(c.column);
        EXPECT_EQ(column(w.ListView1, c.column).join(','), c.expected);
        EXPECT_EQ(w.ListView1->topLevelItem(3).background(0).color(), MoneyGreen) << "totals row stays last";
    }
}

TEST(ListWindow, SortKeepsTheSelectedRowAndCountsItsNewPosition)
{
    SampleList w(withChecks());
    // Ids 11, 12 and 13, so CurrentId tells which row is current.
    w.rows = {{{"a", "1"}, {"11", "0"}}, {{"b", "2"}, {"12", "0"}}, {{"c", "3"}, {"13", "0"}}};
    w.Reload();
    w.selectRow(w.ListView1->topLevelItem(0));
    // After the sort, "a" is still selected but now third. CurrentRow is 1-based, so it reads 3,
    // and the panel follows it.
    w.ListView1ColumnClick(0); // c, b, a
    EXPECT_EQ(w.currentItem().text(0), "a");
    EXPECT_EQ(w.CurrentRow, 3);
    EXPECT_EQ(w.CurrentId, 11);
    EXPECT_EQ(panels(w).at(1), "当前行：3");
}

TEST(ListWindow, DeletingCheckedRowsSelectsTheNewFirstRow)
{
    SampleList w(withChecks());
    for (int i = 1; i <= 5; ++i)
        w.rows.push_back({{QStringLiteral("R%1").arg(i), "1"}, {QString::number(i), "0"}});
    w.Reload();
    w.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w.ListView1->topLevelItem(3)->setCheckState(0, Qt::Checked);
    QStringList asked;
    // The callback is asked once for each checked row and returns whether its delete succeeded.
    const QString failures = w.removeCheckedRows([&](const ListItem& item) {
        asked << item.text(0);
        return true;
    }, 0);
    EXPECT_TRUE(failures.isEmpty());
    // Rows are removed from the bottom up, so R4 is asked before R1.
    EXPECT_EQ(asked.join(','), "R4,R1"); // last first
    EXPECT_EQ(column(w.ListView1, 0).join(','), "R2,R3,R5");
    EXPECT_EQ(w.currentItem().text(0), "R2");
    EXPECT_EQ(w.CurrentRow, 1);
    EXPECT_EQ(w.CurrentId, 2);
    EXPECT_EQ(w.CheckedCount, 0);
    // The total panel keeps 5 until the next load. Current row and checked count update at once.
    EXPECT_EQ(panels(w).join('|'), "总记录：5|当前行：1|已勾选：0"); // 总记录 waits for the next load
}

TEST(ListWindow, RefusedDeletesStayCheckedAndAreListed)
{
    SampleList w(withChecks());
    for (int i = 1; i <= 3; ++i)
        w.rows.push_back({{QStringLiteral("R%1").arg(i), "1"}, {QString::number(i), "0"}});
    w.Reload();
    w.CheckAll();
    // The callback refuses R2. R1 and R3 go, while R2 stays checked and its failure text is
    // returned.
    const QString failures = w.removeCheckedRows([](const ListItem& item) { return item.text(0) != "R2"; }, 0);
    EXPECT_EQ(failures, QStringLiteral("2：删除失败！\r\n"));
    EXPECT_EQ(column(w.ListView1, 0).join(','), "R2");
    EXPECT_EQ(w.CheckedCount, 1);
    EXPECT_EQ(panels(w).join('|'), "总记录：3|当前行：1|已勾选：1");
}

TEST(ListWindow, RowEditsKeepTheirHandlesAcrossSortsAndRemovals)
{
    SampleList w(withChecks());
    w.rows = {{{"a", "1"}, {"1", "0"}}, {{"b", "2"}, {"2", "0"}}, {{"c", "3"}, {"3", "-1"}}};
    w.Reload();
    // A ListItem handle taken before the sort and the removal must still point at row c
    // afterwards.
    const ListItem c = w.ListView1->topLevelItem(2);
    w.ListView1ColumnClick(0); // c first
    w.removeRow(w.ListView1->topLevelItem(1)); // b
    // c sorted to the top, and removing b does not move it, so it sits at position 0.
    EXPECT_EQ(c.position(), 0);
    // Rewriting the hidden values sets the flag to "0", so c's red text must be cleared.
    w.writeRow(c, {{"c2", "30"}, {"3", "0"}});
    EXPECT_EQ(ListWindow::rowOf(c).cells, (QStringList{"c2", "30"}));
    EXPECT_EQ(c.foreground(0).style(), Qt::NoBrush) << "the flag was rewritten";
    const ListItem added = w.appendRow({{"d", "4"}, {"4", "0"}});
    EXPECT_EQ(added.position(), 2);
    // Hidden value 0 of the appended row is read back as "4".
    EXPECT_EQ(ListWindow::hiddenValue(added, 0), "4");
    EXPECT_EQ(panels(w).first(), "总记录：3");
}

TEST(ListWindow, ExportWritesNumbersAndDatesAsSuchAndKeepsTexts)
{
    testing_support::TempFolder folder;
    ListView list;
    list.setColumns({{QStringLiteral("编号"), 80}, {QStringLiteral("日期"), 80}, {QStringLiteral("时间"), 80},
                     {QStringLiteral("金额"), 80, Qt::AlignRight}, {QStringLiteral("备注"), 80}, {"key", 0}});
    // The hidden values are empty and the last column, "key", has width 0.
    list.appendRow({{"007", "2024-05-06", "2024-05-06 09:30:00", "12.50", "2024-05-06"}, {}});
    list.appendRow({{"010", "", "2024-05-07 10:00:00", "-", "其他"}, {}});
    const ListViewTable table = ReadListView(&list);
    // The zero-width "key" column is left out, so 5 captions remain.
    EXPECT_EQ(table.captions.size(), 5) << "hidden columns are not exported";
    EXPECT_EQ(table.kinds, (QList<sheet::CellKind>{sheet::CellKind::Text, sheet::CellKind::Date, sheet::CellKind::Date,
                                                   sheet::CellKind::Number, sheet::CellKind::Text}));
    const QString path = folder.file(QStringLiteral("导出.xlsx"));
    ASSERT_EQ(sheet::writeXlsxTable(path, QStringLiteral("列表"), table.captions, table.rows, table.kinds), QString());

    const sheet::SheetTable back = sheet::openWorkbook(path)->readSheet(QStringLiteral("列表"));
    ASSERT_EQ(back.rows.size(), 2u);
    // "12.50" comes back as "12.5", which shows it was written as a number.
    EXPECT_EQ(back.rows[0], (QStringList{"007", "2024-05-06", "2024-05-06 09:30:00", "12.5", "2024-05-06"}));
    EXPECT_EQ(back.rows[1], (QStringList{"010", "", "2024-05-07 10:00:00", "-", QStringLiteral("其他")}));
    struct Case { const char* ref; bool text; };
    // A2, E2 and D3 ("-" in the number column) must carry a type attribute, making them text
    // cells. B2, C2 and D2 must not.
    const Case cases[] = {{"A2", true}, {"B2", false}, {"C2", false}, {"D2", false}, {"E2", true}, {"D3", true}};
    for (const Case& c : cases) {
        const QString xml = cellXml(path, QString::fromLatin1(c.ref));
        ASSERT_FALSE(xml.isEmpty()) << c.ref;
        EXPECT_EQ(xml.contains(QStringLiteral(" t=\"")), c.text) << c.ref << " " << xml.toStdString();
    }
}

// The totals row reads "-" under its date column; the column still goes out as dates, and
// the row's own "-" as text.
TEST(ListWindow, ExportTellsColumnKindsByTheRowsNotTheTotalsRow)
{
    testing_support::TempFolder folder;
    ListView list;
    // Turns on the totals row, so the third row is treated as totals.
    ListModel::Look look;
    look.totalsRow = true;
    list.listModel()->setLook(look);
    list.setColumns({{QStringLiteral("编号"), 80}, {QStringLiteral("开单日期"), 80}, {QStringLiteral("金额"), 80, Qt::AlignRight}});
    list.appendRow({{"SJ1", "2024-05-06", "12.5"}, {"1"}});
    list.appendRow({{"SJ2", "2024-05-07", "3"}, {"2"}});
    list.appendRow({{"-", "-", "15.5"}, {""}});
    const ListViewTable table = ReadListView(&list);
    EXPECT_EQ(table.kinds, (QList<sheet::CellKind>{sheet::CellKind::Text, sheet::CellKind::Date, sheet::CellKind::Number}));
    const QString path = folder.file(QStringLiteral("明细.xlsx"));
    ASSERT_EQ(sheet::writeXlsxTable(path, QStringLiteral("列表"), table.captions, table.rows, table.kinds), QString());
    struct Case { const char* ref; bool text; };
    // B4 is the totals row's "-" under the date column and must be text. C4, its sum, must stay a
    // number.
    const Case cases[] = {{"B2", false}, {"B3", false}, {"B4", true}, {"C4", false}};
    for (const Case& c : cases) {
        const QString xml = cellXml(path, QString::fromLatin1(c.ref));
        ASSERT_FALSE(xml.isEmpty()) << c.ref;
        EXPECT_EQ(xml.contains(QStringLiteral(" t=\"")), c.text) << c.ref << " " << xml.toStdString();
    }
    // The totals row reads back exactly as it was written.
    EXPECT_EQ(sheet::openWorkbook(path)->readSheet(QStringLiteral("列表")).rows.back(), (QStringList{"-", "-", "15.5"}));
}

TEST(ListWindow, SpaceAndClicksOnTheCheckBoxKeepTheCount)
{
    SampleList w(withChecks());
    for (int i = 0; i < 3; ++i)
        w.rows.push_back({{QString::number(i), "1"}, {QString::number(i + 1), "0"}});
    w.show();
    w.Reload();
    w.selectRow(w.ListView1->topLevelItem(1));
    // Space toggles the check box of the current row, which is the one selected before it.
    QTest::keyClick(w.ListView1, Qt::Key_Space);
    EXPECT_EQ(w.ListView1->topLevelItem(1).checkState(), Qt::Checked);
    EXPECT_EQ(w.CheckedCount, 1);
    // Works out where the style draws row 2's check indicator, so the mouse click lands on the box
    // itself rather than on the text.
    const QRect box = w.ListView1->visualRect(w.ListView1->listModel()->index(2, 0));
    QStyleOptionViewItem option;
    option.initFrom(w.ListView1);
    option.rect = box;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = w.ListView1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, w.ListView1);
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, indicator.center());
    EXPECT_EQ(w.ListView1->topLevelItem(2).checkState(), Qt::Checked);
    EXPECT_EQ(w.CheckedCount, 2);
    EXPECT_EQ(panels(w).last(), "已勾选：2");
    QTest::keyClick(w.ListView1, Qt::Key_Space); // the current row is unchecked again
    EXPECT_EQ(w.CheckedCount, 1);
}

TEST(ListWindow, SpaceTogglesTheSelectedRowWhereverItWasClicked)
{
    for (int column : {0, 1}) {
        SampleList w(withChecks());
        for (int i = 0; i < 3; ++i)
            w.rows.push_back({{QString::number(i), "1"}, {QString::number(i + 1), "0"}});
        w.resize(400, 300);
        w.show();
        w.Reload();
        // A click on the cell's text, clear of the check box.
        const QRect cell = w.ListView1->visualRect(w.ListView1->listModel()->index(1, column));
        // Clicks 4 pixels inside the cell's right edge, away from the check box. Row index 1 then
        // becomes current, and CurrentRow, which is 1-based, reads 2.
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
        ASSERT_EQ(w.CurrentRow, 2) << column;
        ASSERT_EQ(w.ListView1->topLevelItem(1).checkState(), Qt::Unchecked) << column;
        QTest::keyClick(w.ListView1, Qt::Key_Space);
        EXPECT_EQ(w.ListView1->topLevelItem(1).checkState(), Qt::Checked) << column;
        EXPECT_EQ(w.CheckedCount, 1) << column;
        EXPECT_EQ(panels(w).last(), "已勾选：1") << column;
        QTest::keyClick(w.ListView1, Qt::Key_Space);
        EXPECT_EQ(w.ListView1->topLevelItem(1).checkState(), Qt::Unchecked) << column;
        EXPECT_EQ(w.CheckedCount, 0) << column;
    }
}

namespace {

// Whether any pixel of `area` in the drawn list is near `colour`.
bool drawnWith(ListView* list, const QRect& area, const QColor& colour, int tolerance)
{
    // Grabs the viewport as drawn. The area is scanned with both edges included.
    const QImage image = list->viewport()->grab().toImage();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel matches when each of red, green and blue lies within the tolerance of
            // colour.
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

// A selected row keeps what its colours say: a flagged row's red text, the totals row's green.
TEST(ListWindow, SelectedRowsKeepTheirMeaningfulColours)
{
    struct Case
    {
        const char* what;
        ListWindow::Options options;
        int row;
        QColor background;
        QColor text;
    };
    const Case cases[] = {
        {"flagged", withChecks(), 1, Aqua, Red},
        {"plain", withChecks(), 0, Aqua, QColor()},
        {"totals", withTotals(), 2, MoneyGreen, QColor()},
    };
    for (const Case& c : cases) {
        SampleList w(c.options);
        // The middle row is flagged and the third has an empty id. Under withTotals, that third
        // row is the totals row.
        w.rows = {{{"a", "1"}, {"1", "0"}}, {{"b", "2"}, {"2", "-1"}}, {{"-", "3"}, {"", "0"}}};
        w.resize(400, 300);
        w.show();
        w.Reload();
        w.selectRow(w.ListView1->topLevelItem(c.row));
        const ListItem item = w.ListView1->topLevelItem(c.row);
        EXPECT_EQ(item.background(1).color(), c.background) << c.what;
        if (c.text.isValid()) {
            EXPECT_EQ(item.foreground(0).color(), c.text) << c.what;
        }
        // As drawn: the cell's empty part in its background, its text in its colour.
        const QRect cell = w.ListView1->visualRect(w.ListView1->listModel()->index(c.row, 1));
        // A strip 4 pixels wide, inset 2 from the left and 3 from the top and bottom. Column 1 is
        // right-aligned, so this part of it holds background only.
        const QRect blank(cell.left() + 2, cell.top() + 3, 4, cell.height() - 6);
        // The background must match within 8 per channel. Text pixels below are allowed 60.
        EXPECT_TRUE(drawnWith(w.ListView1, blank, c.background, 8)) << c.what;
        if (c.text.isValid()) {
            EXPECT_TRUE(drawnWith(w.ListView1, w.ListView1->visualRect(item.model()->index(c.row, 0)), c.text, 60))
                << c.what;
        }
    }
}

// Many checked rows in scattered runs, one run, or none checked (the selected row): the rest
// stay in order, counts and panels follow, and the row selected afterwards is told once.
TEST(ListWindow, RemovingManyCheckedRowsKeepsTheRestInOrder)
{
    struct Case
    {
        const char* what;
        // Example: "every third, one refused" checks 13 rows (3, 6 … 39) and R9 fails, so 40 - 13
        // + 1 = 28 rows remain, with R9 still checked.
        std::function<bool(int)> checked; // by row number 1..40
        int selected;                     // row selected before, 1-based
        QString refused;                  // a row whose delete fails
        QString first;                    // first row left
        int left;
        int stillChecked;
    };
    const Case cases[] = {
        {"every third", [](int i) { return i % 3 == 0; }, 1, "", "R1", 27, 0},
        {"every third, one refused", [](int i) { return i % 3 == 0; }, 6, "R9", "R1", 28, 1},
        {"odd rows, the selected among them", [](int i) { return i % 2 == 1; }, 1, "", "R2", 20, 0},
        {"one block", [](int i) { return i >= 5 && i <= 30; }, 7, "", "R1", 14, 0},
        {"the first rows", [](int i) { return i <= 10; }, 1, "", "R11", 30, 0},
        {"none: the selected", [](int) { return false; }, 4, "", "R1", 39, 0},
        {"all", [](int) { return true; }, 40, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SampleList w(withChecks());
        for (int i = 1; i <= 40; ++i)
            w.rows.push_back({{QStringLiteral("R%1").arg(i), QString::number(i)}, {QString::number(i), "0"}});
        w.Reload();
        bool anyChecked = false;
        for (int i = 1; i <= 40; ++i)
            anyChecked = anyChecked || c.checked(i);
        QStringList expected;
        for (int i = 1; i <= 40; ++i) {
            const QString name = QStringLiteral("R%1").arg(i);
            // A row is expected to go if it is checked, or, when nothing is checked, if it is the
            // selected row. The refused row stays either way.
            const bool goes = c.checked(i) || (!anyChecked && i == c.selected);
            if (c.checked(i))
                w.ListView1->topLevelItem(i - 1).setCheckState(0, Qt::Checked);
            if (!goes || name == c.refused)
                expected << name;
        }
        w.selectRow(w.ListView1->topLevelItem(c.selected - 1));
        // The column width must survive the removal.
        w.ListView1->setColumnWidth(0, 123); // as the user dragged it
        // Cleared so that only the selections reported by the removal are counted.
        w.selectedRows.clear();
        const QString failures = w.removeCheckedRows([&](const ListItem& item) { return item.text(0) != c.refused; }, 0);
        // With R9 refused, the expected failure text is "9" followed by the failure message.
        EXPECT_EQ(failures, c.refused.isEmpty() ? QString() : c.refused.mid(1) + QStringLiteral("：删除失败！\r\n")) << c.what;
        EXPECT_EQ(column(w.ListView1, 0), expected) << c.what;
        EXPECT_EQ(w.ListView1->topLevelItemCount(), c.left) << c.what;
        EXPECT_EQ(w.CheckedCount, c.stillChecked) << c.what;
        EXPECT_EQ(w.currentItem().text(0), c.first) << c.what;
        EXPECT_EQ(w.CurrentRow, c.left > 0 ? 1 : 0) << c.what;
        // When every row goes, c.first is empty and mid(1).toInt() gives 0, the expected
        // CurrentId.
        EXPECT_EQ(w.CurrentId, c.first.mid(1).toInt()) << c.what;
        // The total panel keeps 40 until the next load.
        EXPECT_EQ(panels(w).join('|'), QStringLiteral("总记录：40|当前行：%1|已勾选：%2").arg(c.left > 0 ? 1 : 0).arg(c.stillChecked))
            << c.what;
        // The new first row is reported exactly once, or not at all when no rows are left.
        EXPECT_EQ(w.selectedRows, c.left > 0 ? QStringList{c.first} : QStringList()) << c.what;
        EXPECT_EQ(w.ListView1->columnWidth(0), 123) << c.what;
        // The rows left draw as what they are: only the selected and still checked ones aqua.
        for (int p = 0; p < w.ListView1->topLevelItemCount(); ++p) {
            const ListItem item = w.ListView1->topLevelItem(p);
            // Only position 0, which is selected after the removal, and rows still checked may be
            // drawn in aqua.
            const bool aqua = p == 0 || item.checkState() == Qt::Checked;
            EXPECT_EQ(item.background(1).color() == Aqua, aqua) << c.what << " row " << p;
        }
    }
}
