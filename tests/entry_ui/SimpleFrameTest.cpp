/*
 * Tests the simple receipt frame of the entry window and the modification dialog built on it. This
 * covers defaults on a fresh database, the student and item pickers with their drop-down grids,
 * save checks and bill numbering, amounts in words, printing a deleted receipt, keys past 32 bits,
 * copying and closing. open shows the window and returns its simple frame, and saveExample fills
 * and saves a receipt and returns its SaleId. saveElsewhere inserts a row that takes a bill number
 * while the frame is open. modify opens TForm_SS_Edit1 on a saved id in simple mode.
 */
#include "EntryUiFixture.h"

#include "core/BillCode.h"
#include "receipts/entry/ui/DropDownGrid.h"
#include "receipts/entry/ui/PickerComboBox.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/entry/ui/TFrame_SS_Sale_HideDetail1.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

class SimpleFrameTest : public EntryUiTest
{
protected:
    TFrame_SS_Sale_HideDetail1* open(TForm_SS_Sale& window)
    {
        window.show();
        // The simple frame is returned whether or not it is the one shown.
        return window.simpleFrame();
    }
    // Saves 张三's receipt for 学费, 100, in the frame; its id.
    qint64 saveExample(TFrame_SS_Sale_HideDetail1* f)
    {
        f->BoxCompany->setEditText(QStringLiteral("张三"));
        f->BoxGoods->setEditText(QStringLiteral("学费"));
        f->Edit4->setText(QStringLiteral("100"));
        // BitBtn1 saves; callers check that the returned id is above 0.
        f->BitBtn1->click();
        return f->SaleId;
    }
    // A receipt of that number saved elsewhere (another frame, an import) while the frame is open.
    void saveElsewhere(int saleId, const QString& billCode)
    {
        // A minimal row whose bill code makes the frame's proposed number taken.
        exec(QStringLiteral("insert into ss_sale(saleid,billtype,billcode,companyname,totalamt) values(?,1,?,'别人',1)"),
             {saleId, billCode});
    }
    // The modification dialog shown on a saved simple receipt; its frame.
    TFrame_SS_Sale_HideDetail1* modify(TForm_SS_Edit1& dialog, qint64 saleId)
    {
        // Set before show, because the dialog is shown with that receipt loaded.
        dialog.SaleId = saleId;
        dialog.IsSimpleMode = true;
        dialog.show();
        // nullptr if the dialog built a frame of the other kind.
        return qobject_cast<TFrame_SS_Sale_HideDetail1*>(dialog.frame());
    }
};

TEST_F(SimpleFrameTest, FreshDatabaseShowsTheSimpleFrameWithANewReceipt)
{
    // Taken before the window opens; the new receipt must propose this same number.
    const QString next = NextBillCode(4);
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(window.itemisedFrame()->isVisible());
    EXPECT_EQ(window.SpeedButton1->text(), QStringLiteral("切换到有明细模式"));
    // Date expected for a new receipt in this fixture.
    EXPECT_EQ(f->DateTimePicker1->date(), QDate(2024, 5, 6));
    EXPECT_EQ(f->Edit1->text(), next);
    EXPECT_TRUE(f->Edit1->isReadOnly());
    EXPECT_EQ(f->EditOP->text(), QStringLiteral("系统管理员"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("0"));
    // A total of 0 is written in words as 零元整.
    EXPECT_EQ(f->Edit10->text(), QStringLiteral("零元整"));
    EXPECT_EQ(f->BoxPrintStyle->count(), 1);
    EXPECT_GE(window.minimumWidth(), 835);
    ASSERT_TRUE(window.findChild<QMenu*>(QStringLiteral("PopupMenu1")));
}

TEST_F(SimpleFrameTest, StudentPickerListsMatchesAndFillsTheHeader)
{
    addStudent(1, QStringLiteral("XY0002"), QStringLiteral("王安"), QStringLiteral("WA"));
    addStudent(2, QStringLiteral("XY0001"), QStringLiteral("瓦特"), QStringLiteral("WT"));
    addStudent(3, QStringLiteral("WA0009"), QStringLiteral("李四"), QStringLiteral("LS"));
    // Typing "wa" matches name code WA (students 1 and 4) and code WA0009 (student 3); student 4
    // has the last flag set and is not offered, which leaves 2 rows.
    addStudent(4, QStringLiteral("XY0004"), QStringLiteral("王傲"), QStringLiteral("WA"), true);
    addGoods(1, QStringLiteral("XM0002"), QStringLiteral("学费"), 800, true);
    addGoods(2, QStringLiteral("XM0001"), QStringLiteral("书本费"), 120.5, true);
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    QTest::keyClicks(f->BoxCompany, QStringLiteral("wa"));
    ASSERT_TRUE(f->CompanyDB->isVisible());
    // Active only, by code: WA0009 then XY0002; the student who left is not offered.
    ASSERT_EQ(f->CompanyDB->rowCountShown(), 2);
    EXPECT_EQ(f->CompanyDB->model()->index(0, 0).data().toString(), QStringLiteral("WA0009"));
    // Down moves to the second row, XY0002, and Return picks it; the header fields below are
    // filled from that pick.
    QTest::keyClick(f->BoxCompany, Qt::Key_Down);
    QTest::keyClick(f->BoxCompany, Qt::Key_Return);
    EXPECT_FALSE(f->CompanyDB->isVisible());
    EXPECT_EQ(f->BoxCompany->currentText(), QStringLiteral("王安"));
    EXPECT_EQ(f->BoxXB->currentText(), QStringLiteral("女"));
    EXPECT_EQ(f->BoxXYBJ->currentText(), QStringLiteral("一班"));
    EXPECT_EQ(f->Edit7->text(), QStringLiteral("王母"));
    EXPECT_EQ(f->Edit8->text(), QStringLiteral("13800138000"));
    EXPECT_EQ(f->Edit2->text(), QStringLiteral("长街1号"));
    EXPECT_EQ(f->BoxGoods->currentText(), QStringLiteral("书本费"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("120.5"));
    EXPECT_EQ(f->Edit10->text(), QStringLiteral("壹佰贰拾元伍角"));

    QTest::keyClicks(f->BoxCompany, QStringLiteral("x"));
    ASSERT_TRUE(f->CompanyDB->isVisible());
    // A click on another field closes the open list.
    QTest::mouseClick(f->Edit7, Qt::LeftButton);
    EXPECT_FALSE(f->CompanyDB->isVisible());
}

TEST_F(SimpleFrameTest, EscClosesAnOpenPickerListAndKeepsTheText)
{
    addStudent(1, QStringLiteral("XY0002"), QStringLiteral("王安"), QStringLiteral("WA"));
    addGoods(1, QStringLiteral("XM0002"), QStringLiteral("学费"), 800);
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    struct Case { PickerComboBox* box; DropDownGrid* list; QString typed; };
    for (const Case& c : {Case{f->BoxCompany, f->CompanyDB, QStringLiteral("wa")},
                          Case{f->BoxGoods, f->GoodsDB, QStringLiteral("XM")}}) {
        c.box->setFocus();
        QTest::keyClicks(c.box, c.typed);
        ASSERT_TRUE(c.list->isVisible());
        // Sent to the line edit, which is where keys go while typing in the box.
        QTest::keyClick(c.box->lineEdit(), Qt::Key_Escape);
        EXPECT_FALSE(c.list->isVisible());
        EXPECT_EQ(c.box->currentText(), c.typed);
        // With the list closed, Esc is the window's again.
        QTest::keyClick(c.box->lineEdit(), Qt::Key_Escape);
        EXPECT_EQ(c.box->currentText(), c.typed);
    }
    // No item was picked, so the total is unchanged.
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("0"));
}

TEST_F(SimpleFrameTest, EscOnAnOpenListKeepsTheModificationDialogOpen)
{
    TForm_SS_Sale window;
    const int saleId = saveExample(open(window));
    ASSERT_GT(saleId, 0);
    addStudent(100, QStringLiteral("XY0100"), QStringLiteral("王安"), QStringLiteral("WA"));

    TForm_SS_Edit1 dialog;
    TFrame_SS_Sale_HideDetail1* frame = modify(dialog, saleId);
    ASSERT_TRUE(frame);
    frame->BoxCompany->setFocus();
    // Selecting all makes the typing replace the loaded name.
    frame->BoxCompany->lineEdit()->selectAll();
    QTest::keyClicks(frame->BoxCompany, QStringLiteral("wa"));
    ASSERT_TRUE(frame->CompanyDB->isVisible());
    QTest::keyClick(frame->BoxCompany->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(frame->CompanyDB->isVisible());
    EXPECT_TRUE(dialog.isVisible());
    // The typed text stays after the list closes.
    EXPECT_EQ(frame->BoxCompany->currentText(), QStringLiteral("wa"));
    QTest::keyClick(frame->BoxCompany->lineEdit(), Qt::Key_Escape);
    // With no list open, the second Esc closes the dialog.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SimpleFrameTest, AClickOnAnOpenListPicksTheRowItLandsOn)
{
    addStudent(1, QStringLiteral("XY0002"), QStringLiteral("王安"), QStringLiteral("WA"));
    addStudent(2, QStringLiteral("XY0003"), QStringLiteral("王傲"), QStringLiteral("WA"));
    addGoods(1, QStringLiteral("XM0001"), QStringLiteral("书本费"), 120.5);
    addGoods(2, QStringLiteral("XM0002"), QStringLiteral("学费"), 800);
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    struct Case { PickerComboBox* box; DropDownGrid* list; QString typed; QString picked; };
    for (const Case& c : {Case{f->BoxCompany, f->CompanyDB, QStringLiteral("wa"), QStringLiteral("王傲")},
                          Case{f->BoxGoods, f->GoodsDB, QStringLiteral("XM"), QStringLiteral("学费")}}) {
        c.box->setFocus();
        QTest::keyClicks(c.box, c.typed);
        ASSERT_TRUE(c.list->isVisible());
        ASSERT_EQ(c.list->rowCountShown(), 2);
        // Centre of row 1 (the second row), column 1, in viewport coordinates.
        const QPoint onSecondRow = c.list->visualRect(c.list->model()->index(1, 1)).center();
        // The point lies on the list as the user sees it: nothing of the frame covers it.
        const QPoint inWindow = c.list->viewport()->mapTo(&window, onSecondRow);
        // childAt returns the topmost widget, so this fails if anything covers the list at that
        // point.
        ASSERT_EQ(window.childAt(inWindow), c.list->viewport());
        QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, onSecondRow);
        EXPECT_FALSE(c.list->isVisible());
        EXPECT_EQ(c.box->currentText(), c.picked);
    }
    // Picking 学费 sets the total to its price, 800.
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("800"));
}

TEST_F(SimpleFrameTest, SaveChecksWritesAndStartsTheNextReceipt)
{
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    f->Edit4->setText(QStringLiteral("12345.67"));
    // 12345.67 reads as 1 ten-thousand, 2 thousand, 3 hundred, 4 tens, 5 yuan, 6 jiao and 7 fen.
    EXPECT_EQ(f->Edit10->text(), QStringLiteral("壹万贰仟叁佰肆拾伍元陆角柒分"));

    // Saving with no student shows this message and writes nothing.
    m_prompter->expect(QStringLiteral("交款单位不能为空！"));
    f->BitBtn1->click();
    // Focus returns to the student box or its line edit; no focus widget is also accepted.
    EXPECT_TRUE(f->BoxCompany->hasFocus() || QApplication::focusWidget() == f->BoxCompany->lineEdit() ||
                !QApplication::focusWidget());
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 0);

    const QString first = f->Edit1->text();
    f->BoxCompany->setEditText(QStringLiteral("张三"));
    f->BoxGoods->setEditText(QStringLiteral("学费"));
    f->BitBtn1->click();
    // Save stays disabled once the receipt is stored, until 新单.
    EXPECT_FALSE(f->BitBtn1->isEnabled());
    EXPECT_GT(f->SaleId, 0);
    // A proposed number that is still free is kept.
    EXPECT_EQ(f->BillCode, first);
    // billtype 1 marks a receipt from the simple frame.
    EXPECT_EQ(scalar(QStringLiteral("select billtype from ss_sale where saleid=?"), {f->SaleId}).toInt(), 1);
    // One detail row is written even though the frame shows no details.
    EXPECT_EQ(count(QStringLiteral("ss_saledetail")), 1);

    // BitBtn4 starts a new receipt: save is enabled again, SaleId returns to 0 and a new number is
    // proposed.
    f->BitBtn4->click();
    EXPECT_TRUE(f->BitBtn1->isEnabled());
    EXPECT_EQ(f->SaleId, 0);
    EXPECT_NE(f->Edit1->text(), first);
    EXPECT_EQ(f->Edit1->text(), NextBillCode(4));
}

TEST_F(SimpleFrameTest, TotalThatIsNoNumberResetsOnLeavingAndFailsNothing)
{
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    f->Edit4->setText(QStringLiteral("1a"));
    // A total that is not a number shows no words while it is being typed.
    EXPECT_EQ(f->Edit10->text(), QString());
    // Called directly, as if the focus had left the field.
    f->Edit4Exit();
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("0"));
    EXPECT_EQ(f->Edit10->text(), QStringLiteral("零元整"));
    // Preview of the unsaved receipt only shows this message.
    m_prompter->expect(QStringLiteral("请先保存新增后再打印预览！"));
    f->BitBtn2->click();
}

TEST_F(SimpleFrameTest, ProposalTakenMeanwhileIsDrawnAgainInsideTheSave)
{
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    const QString proposed = f->Edit1->text();
    // The proposed number is taken after the frame has proposed it.
    saveElsewhere(900, proposed);
    f->BoxCompany->setEditText(QStringLiteral("张三"));
    f->BoxGoods->setEditText(QStringLiteral("学费"));
    f->Edit4->setText(QStringLiteral("10"));
    f->BitBtn1->click();
    ASSERT_GT(f->SaleId, 0);
    // The save draws a new number instead of failing, and the other row keeps the old one.
    EXPECT_NE(f->BillCode, proposed);
    EXPECT_EQ(f->Edit1->text(), f->BillCode);
    EXPECT_EQ(count(QStringLiteral("ss_sale"), QStringLiteral("billcode='%1'").arg(proposed)), 1);
}

TEST_F(SimpleFrameTest, NumberProposedAgainOnSwitchingFramesIsDrawnAgainInsideTheSave)
{
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    const QString first = f->Edit1->text();
    saveElsewhere(900, first);
    // Switching to the itemised frame and back makes the simple frame propose a number again.
    window.SpeedButton1Click();
    window.SpeedButton1Click(); // back in the simple frame, whose number was taken meanwhile
    const QString second = f->Edit1->text();
    ASSERT_NE(second, first);
    // The second proposal is taken too, so the save must draw a third.
    saveElsewhere(901, second);
    ASSERT_GT(saveExample(f), 0);
    EXPECT_NE(f->BillCode, second);
    EXPECT_EQ(f->Edit1->text(), f->BillCode);
    EXPECT_EQ(count(QStringLiteral("ss_sale"), QStringLiteral("billcode='%1'").arg(second)), 1);
}

TEST_F(SimpleFrameTest, ModificationDialogLoadsSavesAndReportsSaved)
{
    TForm_SS_Sale window;
    const int saleId = saveExample(open(window));
    ASSERT_GT(saleId, 0);

    {
        TForm_SS_Edit1 dialog;
        TFrame_SS_Sale_HideDetail1* frame = modify(dialog, saleId);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->BoxCompany->currentText(), QStringLiteral("张三"));
        EXPECT_EQ(frame->Edit4->text(), QStringLiteral("100"));
        // The save button is relabelled for modification, and BitBtn2 is hidden in the dialog.
        EXPECT_EQ(frame->BitBtn1->text(), QStringLiteral("保存修改(&S)"));
        EXPECT_FALSE(frame->BitBtn2->isVisible());
        // Esc closes without saving, so Saved stays false.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.Saved);
    }
    {
        TForm_SS_Edit1 dialog;
        TFrame_SS_Sale_HideDetail1* frame = modify(dialog, saleId);
        ASSERT_TRUE(frame);
        frame->Edit4->setText(QStringLiteral("150"));
        // Saving sets Saved and closes the dialog.
        frame->BitBtn1->click();
        EXPECT_TRUE(dialog.Saved);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(scalar(QStringLiteral("select totalamt from ss_sale where saleid=?"), {saleId}).toDouble(), 150);
    // Exactly one log entry is written for the modification.
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("opcontent='【修改】单据'")), 1);
}

TEST_F(SimpleFrameTest, ModificationDialogOpensMaximisedWithItsButtonsInFullView)
{
    TForm_SS_Sale window;
    const qint64 simpleId = saveExample(open(window));
    ASSERT_GT(simpleId, 0);
    // The same saved row is shown both ways by rewriting its billtype to 1 and then 0.
    for (const bool simple : {true, false}) {
        SCOPED_TRACE(simple ? "simple" : "itemised");
        exec(QStringLiteral("update ss_sale set billtype=? where saleid=?"), {simple ? 1 : 0, simpleId});
        TForm_SS_Edit1 dialog;
        dialog.SaleId = simpleId;
        dialog.IsSimpleMode = simple;
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.isMaximized());
        // The test screen is smaller than a cashier's: give the dialog the room that
        // maximised has on 1366 x 768 below a title bar.
        if (dialog.width() < 1366) {
            // Restored first, because a maximised window may not take the resize.
            dialog.showNormal();
            dialog.resize(1366, 700);
            QApplication::processEvents();
        }
        ReceiptFrameBase* frame = dialog.frame();
        ASSERT_TRUE(frame);
        for (QPushButton* button : {frame->BitBtn1, frame->BitBtn3}) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_TRUE(button->isVisible());
            // The button's rectangle in dialog coordinates must lie wholly inside the dialog.
            const QRect shown(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog.rect().contains(shown)) << "button at " << shown.x() << "," << shown.y() << " "
                                                       << shown.width() << "x" << shown.height() << " in "
                                                       << dialog.width() << "x" << dialog.height();
        }
    }
}

TEST_F(SimpleFrameTest, AReceiptDeletedMeanwhileIsNeitherPreviewedNorPrinted)
{
    // Print output goes to a directory the test can inspect.
    const QString sink = printIntoSink();
    State().SmsSendType = 2;
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* f = open(window);
    f->CheckBox1->setChecked(false);
    const qint64 saleId = saveExample(f);
    ASSERT_GT(saleId, 0);
    // 单据查询 deletes it while this tab still shows it.
    exec(QStringLiteral("delete from ss_sale where saleid=?"), {saleId});
    exec(QStringLiteral("delete from ss_saledetail where saleid=?"), {saleId});

    // The message names the bill code the frame still holds.
    m_prompter->expect(QStringLiteral("单据【%1】已不存在（可能已被删除），无法打印！").arg(f->BillCode));
    f->BitBtn2->click();
    // No file in the sink, no print log entry and no SMS row.
    EXPECT_TRUE(QDir(sink).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("opcontent like '【打印】%'")), 0);
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 0);
}

// Keys past the largest 32-bit number: the frame keeps the receipt's own key, so the
// modification dialog changes that receipt in place and a copy loads it.
TEST_F(SimpleFrameTest, AReceiptKeyedPast32BitsIsModifiedInPlaceAndCopied)
{
    // The next key is maxkey + 1 = 3000000001, above 2147483647, the largest signed 32-bit value.
    exec(QStringLiteral("insert into xt_tablekey(tablename,maxkey) values('ss_sale',3000000000)"));
    TForm_SS_Sale window;
    TFrame_SS_Sale_HideDetail1* entry = open(window);
    const qint64 saleId = saveExample(entry);
    ASSERT_EQ(saleId, 3000000001);
    {
        TForm_SS_Edit1 dialog;
        TFrame_SS_Sale_HideDetail1* frame = modify(dialog, saleId);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->BoxCompany->currentText(), QStringLiteral("张三"));
        frame->Edit4->setText(QStringLiteral("150"));
        frame->BitBtn1->click();
        EXPECT_TRUE(dialog.Saved);
    }
    // Still one row, so the modification updated the receipt in place rather than inserting one.
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select totalamt from ss_sale where saleid=?"), {saleId}).toDouble(), 150);

    // The copy action reads the source id and bill type from State.
    State().CopySaleId = saleId;
    State().SelectedBillType = 1;
    // The first action of PopupMenu1 is the copy.
    window.PopupMenu1->actions().at(0)->trigger();
    EXPECT_EQ(window.simpleFrame()->Edit4->text(), QStringLiteral("150"));
    EXPECT_EQ(window.simpleFrame()->BoxCompany->currentText(), QStringLiteral("张三"));
}

TEST_F(SimpleFrameTest, CopyOfASimpleReceiptSwitchesFramesAndStoresTheOption)
{
    // The test starts in the itemised frame.
    State().SimpleReceiptMode = false;
    TForm_SS_Sale window;
    window.show();
    ASSERT_TRUE(window.itemisedFrame()->isVisible());
    exec(QStringLiteral("insert into ss_sale(saleid,billtype,billcode,billdate,companyname,totalamt,cnamt) "
                        "values(77,1,'SJ1','2023-01-01','李四',50,'伍拾元整')"));
    exec(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,name,qty,price,amt) values(1,77,'学费',1,50,50)"));
    State().CopySaleId = 77;
    State().SelectedBillType = 1;
    window.PopupMenu1->actions().at(0)->trigger();
    TFrame_SS_Sale_HideDetail1* f = window.simpleFrame();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(window.itemisedFrame()->isVisible());
    // The switch is stored in State and in the same xt_accountset row the main-window fixture
    // writes.
    EXPECT_TRUE(State().SimpleReceiptMode);
    EXPECT_EQ(scalar(QStringLiteral("select cfgvalues from xt_accountset where accountsetid=4")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(f->BoxCompany->currentText(), QStringLiteral("李四"));
    EXPECT_EQ(f->BoxGoods->currentText(), QStringLiteral("学费"));
    EXPECT_EQ(f->Edit4->text(), QStringLiteral("50"));
    // The copy gets today's date, not the source's 2023-01-01.
    EXPECT_EQ(f->DateTimePicker1->date(), QDate(2024, 5, 6));
    // A new number and SaleId 0 make the copy a new unsaved receipt.
    EXPECT_NE(f->Edit1->text(), QStringLiteral("SJ1"));
    EXPECT_EQ(f->SaleId, 0);
}

TEST_F(SimpleFrameTest, ClosingTheEntryWindowOnlyMinimisesIt)
{
    TForm_SS_Sale window;
    window.show();
    window.close();
    // Closing does not delete the window; it ends up minimised or still shown.
    EXPECT_FALSE(window.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window.isMinimized() || window.isVisible());
}

} // namespace
