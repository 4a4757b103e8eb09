#include "MainWindowEntryFixture.h"
#include "receipts/entry/ui/DropDownGrid.h"
#include "receipts/entry/ui/PickerComboBox.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace receipts;

// The itemised frame's line grid inside the main window, driven by the keyboard: Tab walks
// the cells, and Tab past the last cell, Shift+Tab before the first and Ctrl+Tab from
// anywhere lead out of the grid to the fields around it.
class LineGridKeys : public MainWindowEntryTest
{
protected:
    void SetUp() override
    {
        MainWindowEntryTest::SetUp();
        addStudent(1, QStringLiteral("XY0001"), QStringLiteral("李四"), QStringLiteral("LS"));
        addGoods(1, QStringLiteral("CF"), QStringLiteral("餐费"), 315);
        TForm_SS_Sale* window = openEntry(false);
        ASSERT_TRUE(window);
        f = window->itemisedFrame();
        ASSERT_TRUE(f->isVisible());
    }

    // The cell the grid's keys work on, as "line/caption".
    std::string cellName() const
    {
        return cell(f->CurRow, f->StringGrid1->horizontalHeaderItem(f->CurCol)->text());
    }
    static std::string cell(int line, const QString& caption)
    {
        return QStringLiteral("%1/%2").arg(line).arg(caption).toStdString();
    }

    // 李四 by his mnemonic, the header by Enter into the grid and 餐费 on its first line:
    // the quantity is 1, the amount 315, and the cursor on the line's 名称.
    void typeStudentAndFirstLine()
    {
        ASSERT_TRUE(focusIn(f->BoxCompany)) << focusName().toStdString();
        type(QStringLiteral("LS"));
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->BoxZG)) << focusName().toStdString();
        for (int i = 0; i < 5; ++i) // 会计 收款人 收款方式 备注, then the item box
            key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->BoxGoods)) << focusName().toStdString();
        ASSERT_EQ(cellName(), cell(1, caption::Code));
        type(QStringLiteral("CF"));
        key(Qt::Key_Return);
        ASSERT_EQ(f->cellText(1, caption::Amount), QStringLiteral("315"));
        ASSERT_EQ(cellName(), cell(1, caption::Name));
        ASSERT_TRUE(focusIn(f->StringGrid1)) << focusName().toStdString();
    }

    // The cursor on a cell of the grid and the keyboard in its box or editor.
    void enterCell(int line, const QString& caption)
    {
        f->GoToCell(f->ColumnOf(caption), line);
        ASSERT_EQ(cellName(), cell(line, caption));
        ASSERT_TRUE(focusIn(f->StringGrid1)) << focusName().toStdString();
    }

    // From 项目条码 by Enter alone: 总金额, 大写金额, 保存新增, saved.
    void saveByEnterFromTheBarcode()
    {
        ASSERT_TRUE(focusIn(f->Edit6)) << focusName().toStdString();
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->Edit3)) << focusName().toStdString();
        key(Qt::Key_Return);
        ASSERT_TRUE(focusIn(f->Edit5)) << focusName().toStdString();
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->BitBtn1) << focusName().toStdString();
        key(Qt::Key_Return);
        ASSERT_FALSE(f->BitBtn1->isEnabled());
    }

    // The database holds one itemised receipt of 李四 with that total and one line, the
    // line that the condition describes.
    void expectSavedWithOneLine(double total, const QString& line)
    {
        EXPECT_EQ(count(QStringLiteral("ss_sale"),
                        QStringLiteral("companyname='李四' and billtype=0 and totalamt=%1").arg(total)),
                  1);
        EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 1);
        EXPECT_EQ(count(QStringLiteral("ss_saledetail"), line), 1) << line.toStdString();
    }

    TFrame_SS_Sale_ShowDetail1* f = nullptr;
};

TEST_F(LineGridKeys, TabWalksEveryCellAndLeadsOutAndInAgainThenEnterSavesTheReceipt)
{
    ASSERT_NO_FATAL_FAILURE(typeStudentAndFirstLine());

    // Tab: cell by cell over the visible columns, line after line, to the last cell.
    std::vector<std::string> cells;
    for (int line = 1; line <= f->StringGrid1->rowCount(); ++line)
        for (int col = 1; col < f->StringGrid1->columnCount(); ++col)
            if (!f->StringGrid1->isColumnHidden(col))
                cells.push_back(cell(line, f->StringGrid1->horizontalHeaderItem(col)->text()));
    ASSERT_EQ(cells.size(), 32u);
    for (size_t i = 2; i < cells.size(); ++i) {
        key(Qt::Key_Tab);
        ASSERT_EQ(cellName(), cells[i]);
        ASSERT_TRUE(focusIn(f->StringGrid1)) << cells[i] << ": " << focusName().toStdString();
    }
    EXPECT_TRUE(focusIn(f->BoxRemark)) << focusName().toStdString();

    // Past the last cell to 项目条码 and on through the fields under the grid; back by
    // Shift+Tab into the grid's last cell.
    for (QWidget* next : {static_cast<QWidget*>(f->Edit6), static_cast<QWidget*>(f->Edit3),
                          static_cast<QWidget*>(f->Edit5), static_cast<QWidget*>(f->BoxPrintStyle)}) {
        key(Qt::Key_Tab);
        ASSERT_TRUE(focusIn(next)) << next->objectName().toStdString() << ": " << focusName().toStdString();
    }
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusIn(f->Edit6)) << focusName().toStdString();
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusIn(f->BoxRemark)) << focusName().toStdString();
    ASSERT_EQ(cellName(), cells.back());

    // Shift+Tab: cell by cell back to the first, then out to 备注; Tab leads in again.
    for (size_t i = cells.size() - 1; i-- > 0;) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(cellName(), cells[i]);
        ASSERT_TRUE(focusIn(f->StringGrid1)) << cells[i] << ": " << focusName().toStdString();
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focusIn(f->Edit9)) << focusName().toStdString();
    key(Qt::Key_Tab);
    ASSERT_TRUE(focusIn(f->BoxGoods)) << focusName().toStdString();
    ASSERT_EQ(cellName(), cells.front());

    // Ctrl+Tab out, then the receipt by Enter alone.
    key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(saveByEnterFromTheBarcode());
    expectSavedWithOneLine(315, QStringLiteral("tablecode='CF' and name='餐费' and qty=1 and price=315 and amt=315"));
}

TEST_F(LineGridKeys, KeysLeaveFromEveryKindOfCellAndKeepWhatWasTypedThere)
{
    ASSERT_NO_FATAL_FAILURE(typeStudentAndFirstLine());

    // The start cells hold each kind of editor: the item box (编号), the cell editor (数量),
    // the unit box and the remark box. Text typed into the cell editor reaches the grid only
    // when the editor hands it over. Reached: a field, or (none) a cell of the grid.
    struct Case
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int line;
        QString caption;
        QString typed;
        QWidget* reachedField;
        int reachedLine;
        QString reachedCaption;
    };
    const Qt::KeyboardModifiers none, shift(Qt::ShiftModifier), ctrl(Qt::ControlModifier),
        ctrlShift(Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* const barcode = f->Edit6;
    QWidget* const remark = f->Edit9;
    const std::vector<Case> cases = {
        {"Tab inside, to the next line", Qt::Key_Tab, none, 1, caption::Remark, QStringLiteral("a"), nullptr, 2,
         caption::Code},
        {"Shift+Tab inside, to the line before", Qt::Key_Backtab, shift, 2, caption::Code, {}, nullptr, 1,
         caption::Remark},
        {"Shift+Tab inside, to the cell before", Qt::Key_Backtab, shift, 2, caption::Qty, QStringLiteral("3"), nullptr,
         2, caption::Unit},
        {"Shift+Tab from the first cell", Qt::Key_Backtab, shift, 1, caption::Code, {}, remark, 0, {}},
        {"Ctrl+Shift+Tab from a unit", Qt::Key_Backtab, ctrlShift, 2, caption::Unit, QStringLiteral("kg"), remark, 0,
         {}},
        {"Tab from the last cell", Qt::Key_Tab, none, 4, caption::Remark, QStringLiteral("ok"), barcode, 0, {}},
        {"Ctrl+Tab from an item code", Qt::Key_Tab, ctrl, 3, caption::Code, {}, barcode, 0, {}},
        {"Ctrl+Tab from a quantity", Qt::Key_Tab, ctrl, 1, caption::Qty, QStringLiteral("2"), barcode, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(enterCell(c.line, c.caption));
        type(c.typed);
        key(c.key, c.mods);
        if (c.reachedField) {
            EXPECT_TRUE(focusIn(c.reachedField)) << focusName().toStdString();
        } else {
            EXPECT_EQ(cellName(), cell(c.reachedLine, c.reachedCaption));
            EXPECT_TRUE(focusIn(f->StringGrid1)) << focusName().toStdString();
        }
        if (!c.typed.isEmpty()) {
            EXPECT_EQ(f->cellText(c.line, c.caption), c.typed);
        }
    }
    EXPECT_EQ(f->cellText(1, caption::Amount), QStringLiteral("630"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("630"));

    ASSERT_NO_FATAL_FAILURE(saveByEnterFromTheBarcode());
    expectSavedWithOneLine(630, QStringLiteral("tablecode='CF' and qty=2 and price=315 and amt=630 and remark='a'"));
}

// The item list that typing a code opens goes away once the keyboard moves on, as a click
// elsewhere closes it; it stays while the keyboard is in the item box.
TEST_F(LineGridKeys, TheItemListClosesWhenTheKeyboardLeavesTheItemBox)
{
    ASSERT_NO_FATAL_FAILURE(typeStudentAndFirstLine());
    for (const auto& [what, mods] : {std::pair{"Tab to the next cell", Qt::KeyboardModifiers()},
                                     std::pair{"Ctrl+Tab out of the grid", Qt::KeyboardModifiers(Qt::ControlModifier)}}) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(enterCell(2, caption::Code));
        type(QStringLiteral("X"));
        ASSERT_TRUE(f->GoodsDB->isVisible());
        ASSERT_TRUE(focusIn(f->BoxGoods)) << focusName().toStdString();
        key(Qt::Key_Tab, mods);
        EXPECT_FALSE(focusIn(f->BoxGoods)) << focusName().toStdString();
        EXPECT_FALSE(f->GoodsDB->isVisible());
    }
}
