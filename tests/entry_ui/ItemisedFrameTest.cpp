/*
 * Exercises the itemised receipt frame on two seeded goods priced 2.5, one with a barcode, with
 * amounts shown to two decimals unless a test changes that. open builds a TForm_SS_Sale owned by
 * the fixture and returns its itemised frame. pick and setCell drive the grid, after which the
 * frame recomputes line amounts, the total in Edit3 and its written form in Edit5. Tests then
 * save, print or load through the frame's buttons and read the results back from the database, the
 * print sink, the prompter script or the grid config dialog. Lines are 1-based in pick, setCell
 * and cellText, while the grid's own rows start at 0.
 */
#include "EntryUiFixture.h"

#include "receipts/entry/GridConfigRows.h"
#include "receipts/entry/ui/DropDownGrid.h"
#include "receipts/entry/ui/PickerComboBox.h"
#include "receipts/entry/ui/TForm_AA_Company_Edit2.h"
#include "receipts/entry/ui/TForm_SS_Sale.h"
#include "receipts/entry/ui/TForm_XT_GridConfig.h"
#include "receipts/entry/ui/TFrame_SS_Sale_HideDetail1.h"
#include "receipts/entry/ui/TFrame_SS_Sale_ShowDetail1.h"
#include "ui/ChineseUi.h"
#include "ui/ListView.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

using namespace receipts;

namespace {

class ItemisedFrameTest : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        State().SimpleReceiptMode = false;
        State().AmountDecimals = 2;
        addGoods(1, QStringLiteral("A01"), QStringLiteral("学费"), 2.5, false, QStringLiteral("690001"));
        addGoods(2, QStringLiteral("B02"), QStringLiteral("书费"), 2.5);
    }

    TFrame_SS_Sale_ShowDetail1* open()
    {
        m_window = std::make_unique<TForm_SS_Sale>();
        m_window->resize(1000, 700);
        m_window->show();
        return m_window->itemisedFrame();
    }

    // Types a code into the item box of the line and picks the first match.
    void pick(TFrame_SS_Sale_ShowDetail1* f, int line, const QString& code)
    {
        // The grid row is line - 1, but StringGrid1SelectCell takes the column first and then the
        // 1-based line.
        f->StringGrid1->setCurrentCell(line - 1, f->ColumnOf(caption::Code));
        f->StringGrid1SelectCell(f->ColumnOf(caption::Code), line);
        QTest::keyClicks(f->BoxGoods, code);
        ASSERT_TRUE(f->GoodsDB->isVisible());
        QTest::keyClick(f->BoxGoods, Qt::Key_Return);
    }

    void setCell(TFrame_SS_Sale_ShowDetail1* f, int line, const QString& c, const QString& text)
    {
        // Writes the item directly; the frame reacts to the change, which is why amounts can be
        // read straight after.
        f->StringGrid1->item(line - 1, f->ColumnOf(c))->setText(text);
    }

    // Keeps the window alive for the whole test, since open hands back only a pointer into it.
    std::unique_ptr<TForm_SS_Sale> m_window;
};

TEST_F(ItemisedFrameTest, LinesComputeAmountsAndTotals)
{
    TFrame_SS_Sale_ShowDetail1* f = open();
    ASSERT_TRUE(f->isVisible());
    // Four grid rows are shown, numbered in column 0 down to 4.
    EXPECT_EQ(f->StringGrid1->rowCount(), 4);
    EXPECT_EQ(f->StringGrid1->item(3, 0)->text(), QStringLiteral("4"));
    pick(f, 1, QStringLiteral("A01"));
    EXPECT_EQ(f->cellText(1, caption::Qty), QStringLiteral("1"));
    // 3 × 2.5 = 7.5 shows as 7.50 with AmountDecimals at 2. Adding B02's 2.50 makes a total of 10,
    // which Edit3 shows without decimals and Edit5 writes out in Chinese capitals.
    setCell(f, 1, caption::Qty, QStringLiteral("3"));
    EXPECT_EQ(f->cellText(1, caption::Amount), QStringLiteral("7.50"));
    pick(f, 2, QStringLiteral("B02"));
    EXPECT_EQ(f->cellText(2, caption::Amount), QStringLiteral("2.50"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("10"));
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("壹拾元整"));

    f->StringGrid1SelectCell(f->ColumnOf(caption::Name), 2);
    f->N4Click();
    EXPECT_EQ(f->cellText(2, caption::Code), QString());
    EXPECT_EQ(f->StringGrid1->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("7.5"));
}

TEST_F(ItemisedFrameTest, AnAmountAsEnteredIsShownSavedAndPrintedToTheFen)
{
    // With AmountDecimals at -1, a price of 12.345 at quantity 1 gives an amount of 12.35. The
    // amount is held to the fen, while the price keeps all three decimals.
    State().AmountDecimals = -1;
    const QString sink = printIntoSink();

    TFrame_SS_Sale_ShowDetail1* f = open();
    f->BoxCompany->setEditText(QStringLiteral("张三"));
    pick(f, 1, QStringLiteral("A01"));
    setCell(f, 1, caption::Price, QStringLiteral("12.345"));
    EXPECT_EQ(f->cellText(1, caption::Amount), QStringLiteral("12.35"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("12.35"));
    EXPECT_EQ(f->Edit5->text(), QStringLiteral("壹拾贰元叁角伍分"));
    // Checking CheckBox1 makes the save also print, into the sink set up above.
    f->CheckBox1->setChecked(true);
    f->BitBtn1->click();
    ASSERT_GT(f->SaleId, 0);

    db::Query q(ShareDM1->ShareConn);
    // The ten digit columns are joined with ||, and in SQLite a NULL in any of them would make the
    // whole result NULL. Reading 1235 therefore shows that the unused high digits are stored as
    // empty text.
    q.open(QStringLiteral("select totalamt,cnamt,qw1||bw1||sw1||w1||q1||b1||s1||y1||j1||f1 as boxes from ss_sale where saleid=?"),
           {f->SaleId});
    EXPECT_EQ(q.asDouble(QStringLiteral("totalamt")), 12.35);
    EXPECT_EQ(q.asString(QStringLiteral("cnamt")), QStringLiteral("壹拾贰元叁角伍分"));
    EXPECT_EQ(q.asString(QStringLiteral("boxes")), QStringLiteral("1235"));
    EXPECT_EQ(scalar(QStringLiteral("select price from ss_saledetail where saleid=?"), {f->SaleId}).toDouble(), 12.345);

    const QStringList pdfs = QDir(sink).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    QProcess pdftotext;
    // pdftotext must be on the PATH. With - as its output it writes the text to standard output,
    // and all whitespace is stripped before matching so the layout's spacing plays no part.
    pdftotext.start(QStringLiteral("pdftotext"), {QDir(sink).filePath(pdfs.front()), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("￥12.35"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("大写人民币：壹拾贰元叁角伍分小写金额：12.35"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("12.345")), 1) << text.toStdString(); // the unit price, as stored
}

TEST_F(ItemisedFrameTest, LineItemListClosesOnEscAndPicksTheClickedRow)
{
    TFrame_SS_Sale_ShowDetail1* f = open();
    f->StringGrid1->setCurrentCell(0, f->ColumnOf(caption::Code));
    f->StringGrid1SelectCell(f->ColumnOf(caption::Code), 1);
    // Typing 0 opens GoodsDB, and Escape on the line edit closes only the list, keeping the box
    // and its text.
    QTest::keyClicks(f->BoxGoods, QStringLiteral("0"));
    ASSERT_TRUE(f->GoodsDB->isVisible());
    QTest::keyClick(f->BoxGoods->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(f->GoodsDB->isVisible());
    EXPECT_TRUE(f->BoxGoods->isVisible());
    EXPECT_EQ(f->BoxGoods->currentText(), QStringLiteral("0"));

    // 02 matches only B02; erasing the 2 brings back both goods.
    QTest::keyClicks(f->BoxGoods, QStringLiteral("2"));
    ASSERT_TRUE(f->GoodsDB->isVisible());
    ASSERT_EQ(f->GoodsDB->rowCountShown(), 1);
    QTest::keyClick(f->BoxGoods->lineEdit(), Qt::Key_Backspace);
    ASSERT_EQ(f->GoodsDB->rowCountShown(), 2);
    const QPoint onSecondRow = f->GoodsDB->visualRect(f->GoodsDB->model()->index(1, 1)).center();
    // Makes sure nothing covers the second row's centre, so the click below really reaches the
    // list's viewport.
    ASSERT_EQ(m_window->childAt(f->GoodsDB->viewport()->mapTo(m_window.get(), onSecondRow)), f->GoodsDB->viewport());
    QTest::mouseClick(f->GoodsDB->viewport(), Qt::LeftButton, {}, onSecondRow);
    EXPECT_FALSE(f->GoodsDB->isVisible());
    EXPECT_EQ(f->cellText(1, caption::Code), QStringLiteral("B02"));
    EXPECT_EQ(f->cellText(1, caption::Name), QStringLiteral("书费"));
}

TEST_F(ItemisedFrameTest, SaveRefusesMissingAndNegativeCells)
{
    TFrame_SS_Sale_ShowDetail1* f = open();
    f->BoxCompany->setEditText(QStringLiteral("张三"));
    pick(f, 1, QStringLiteral("A01"));
    pick(f, 3, QStringLiteral("B02"));
    setCell(f, 3, caption::Qty, QString());
    m_prompter->expect(QStringLiteral("第3行，数量不能为空！"));
    f->BitBtn1->click();
    EXPECT_EQ(f->StringGrid1->currentRow(), 2);
    EXPECT_EQ(f->StringGrid1->currentColumn(), f->ColumnOf(caption::Qty));

    setCell(f, 3, caption::Qty, QStringLiteral("1"));
    // With the quantity back, a price of -2 is refused next and nothing reaches ss_sale.
    setCell(f, 3, caption::Price, QStringLiteral("-2"));
    m_prompter->expect(QStringLiteral("第3行，单价不能为负！"));
    f->BitBtn1->click();
    EXPECT_EQ(count(QStringLiteral("ss_sale")), 0);

    State().AllowNegative = true;
    f->BitBtn1->click();
    EXPECT_GT(f->SaleId, 0);
    EXPECT_EQ(count(QStringLiteral("ss_saledetail"), QStringLiteral("saleid=%1").arg(f->SaleId)), 2);
    EXPECT_EQ(scalar(QStringLiteral("select totalamt from ss_sale where saleid=?"), {f->SaleId}).toDouble(), 0.5);
}

TEST_F(ItemisedFrameTest, BarcodesFillTheNextLines)
{
    TFrame_SS_Sale_ShowDetail1* f = open();
    f->Edit6->setText(QStringLiteral("690001"));
    f->Edit6Enter();
    f->Edit6->setText(QStringLiteral("690001"));
    f->Edit6Enter();
    EXPECT_EQ(f->cellText(1, caption::Code), QStringLiteral("A01"));
    EXPECT_EQ(f->cellText(2, caption::Code), QStringLiteral("A01"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("5"));
    m_prompter->expect(QStringLiteral("该条码的项目不存在，请在项目目录增加！"));
    f->Edit6->setText(QStringLiteral("nope'1"));
    f->Edit6Enter();
    EXPECT_EQ(f->Edit6->text(), QString());
    EXPECT_EQ(f->cellText(3, caption::Code), QString());
}

TEST_F(ItemisedFrameTest, LoadedReceiptWithMoreLinesThanTheGridKeepsThemAll)
{
    // Receipt 5 has six detail lines, two more than the grid's four rows.
    exec(QStringLiteral("insert into ss_sale(saleid,billtype,billcode,billdate,companyname,totalamt) "
                        "values(5,0,'SJ5','2024-05-01','张三',6)"));
    for (int i = 1; i <= 6; ++i)
        exec(QStringLiteral("insert into ss_saledetail(saledetailid,saleid,tablecode,name,qty,price,amt) "
                            "values(?,5,?,'学费',1,1,1)"),
             {i, QStringLiteral("C%1").arg(i)});
    State().CopySaleId = 5;
    State().SelectedBillType = 0;
    TFrame_SS_Sale_ShowDetail1* f = open();
    // N1Click loads the receipt named by CopySaleId and SelectedBillType; the grid grows to six
    // rows so no line is lost.
    m_window->N1Click();
    EXPECT_EQ(f->StringGrid1->rowCount(), 6);
    EXPECT_EQ(f->cellText(6, caption::Code), QStringLiteral("C6"));
    EXPECT_EQ(f->Edit3->text(), QStringLiteral("6"));
    // BitBtn4 starts a fresh receipt, back at four rows.
    f->BitBtn4->click();
    EXPECT_EQ(f->StringGrid1->rowCount(), 4);
}

TEST_F(ItemisedFrameTest, HiddenUnitColumnIsSkippedFromTheNextReceiptOn)
{
    TFrame_SS_Sale_ShowDetail1* f = open();
    {
        // In the config grid column 0 holds the default caption and column 2 the width; a width of
        // -1 on the unit row hides that column.
        TForm_XT_GridConfig dialog;
        QTableWidget* grid = dialog.StringGrid1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == caption::Unit)
                grid->item(r, 2)->setText(QStringLiteral("-1"));
        dialog.BitBtn1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The open receipt keeps its layout; the hidden column applies only once BitBtn4 starts the
    // next receipt.
    EXPECT_FALSE(f->StringGrid1->isColumnHidden(f->ColumnOf(caption::Unit)));
    f->BitBtn4->click();
    const int unit = f->ColumnOf(caption::Unit);
    EXPECT_TRUE(f->StringGrid1->isColumnHidden(unit));
    // AdvanceCell from the column before the hidden unit jumps straight past it, and the unit
    // editor is not shown.
    f->StringGrid1->setCurrentCell(0, unit - 1);
    f->AdvanceCell();
    EXPECT_EQ(f->StringGrid1->currentColumn(), unit + 1);
    EXPECT_FALSE(f->BoxUnit->isVisible());
}

TEST_F(ItemisedFrameTest, BrokenLayoutFallsBackToTheBuiltInOne)
{
    // With the price row gone from g_config, the frame falls back to its built-in layout, where
    // price is column 6, and still computes amounts.
    exec(QStringLiteral("delete from g_config where defaultcaption='单价'"));
    TFrame_SS_Sale_ShowDetail1* f = open();
    EXPECT_EQ(f->ColumnOf(caption::Price), 6);
    pick(f, 1, QStringLiteral("A01"));
    EXPECT_EQ(f->cellText(1, caption::Amount), QStringLiteral("2.50"));
}

TEST_F(ItemisedFrameTest, GridConfigRefusesEachBadRow)
{
    // Column 1 is the caption, 2 the width and 3 the order. Each case breaks one cell in a fresh
    // dialog so earlier cases leave nothing behind.
    struct Case { QString caption; int column; QString value; QString message; };
    const Case cases[] = {
        {QStringLiteral("名称"), 1, QString(), QStringLiteral("保存失败！列名(名称)不能为空！")},
        {QStringLiteral("编号"), 2, QStringLiteral("0"), QStringLiteral("保存失败！列名(编号)的列宽必须为大于0的整数！")},
        {QStringLiteral("规格"), 2, QStringLiteral("12.5"), QStringLiteral("保存失败！列名(规格)的列宽必须为大于0的整数！")},
        {QStringLiteral("序"), 3, QStringLiteral("1"), QStringLiteral("保存失败！列名(序)的顺序必须为“0”！")},
        {QStringLiteral("编号"), 3, QStringLiteral("2"), QStringLiteral("保存失败！列名(编号)的顺序必须为“1”！")},
        {QStringLiteral("金额"), 3, QStringLiteral("0"), QStringLiteral("保存失败！列名(金额)的顺序必须为大于0的整数！")},
    };
    for (const Case& c : cases) {
        TForm_XT_GridConfig dialog;
        for (int r = 0; r < dialog.StringGrid1->rowCount(); ++r)
            if (dialog.StringGrid1->item(r, 0)->text() == c.caption)
                dialog.StringGrid1->item(r, c.column)->setText(c.value);
        m_prompter->expect(c.message);
        dialog.BitBtn1->click();
        // A refused save keeps the dialog from being accepted.
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.message.toStdString();
    }
    TForm_XT_GridConfig dialog;
    // Row 2 holds 名称, and a caption with an apostrophe is saved as typed.
    dialog.StringGrid1->item(2, 1)->setText(QStringLiteral("品名'X"));
    dialog.BitBtn1->click();
    EXPECT_EQ(scalar(QStringLiteral("select colcaption from g_config where defaultcaption='名称'")).toString(),
              QStringLiteral("品名'X"));
    TForm_XT_GridConfig again;
    m_prompter->expect(QStringLiteral("恢复成功！"));
    // BitBtn2 restores the default captions, confirms with its message and shows 名称 in row 2
    // again.
    again.BitBtn2->click();
    EXPECT_EQ(again.StringGrid1->item(2, 1)->text(), QStringLiteral("名称"));
}

TEST_F(ItemisedFrameTest, SmsAndPrintFollowTheSave)
{
    const QString sink = printIntoSink();
    ProgramState& s = State();
    s.SmsEnabled = true;
    s.SmsAccount = QStringLiteral("acc");
    s.SmsPassword = QStringLiteral("pwd");
    // Every template gets text, so any send type has something to send.
    for (QString& t : s.SmsTemplates)
        t = QStringLiteral("您好，收据已开出");

    auto fill = [&](TFrame_SS_Sale_ShowDetail1* f) {
        f->BoxCompany->setEditText(QStringLiteral("张三"));
        f->Edit7->setText(QStringLiteral("张父"));
        f->Edit8->setText(QStringLiteral("13800138000"));
        pick(f, 1, QStringLiteral("A01"));
    };
    // Send type 1 without printing: the save alone adds one sm_sms row.
    s.SmsSendType = 1;
    TFrame_SS_Sale_ShowDetail1* f = open();
    fill(f);
    f->CheckBox1->setChecked(false);
    f->BitBtn1->click();
    ASSERT_GT(f->SaleId, 0);
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 1);

    // Send type 2 with printing: the save prints once, raises printqty to 1, logs one print entry,
    // adds a second sm_sms row and writes a file into the sink. BitBtn2 then adds a third row.
    s.SmsSendType = 2;
    f->BitBtn4->click();
    fill(f);
    f->CheckBox1->setChecked(true);
    f->BitBtn1->click();
    ASSERT_GT(f->SaleId, 0);
    EXPECT_EQ(scalar(QStringLiteral("select printqty from ss_sale where saleid=?"), {f->SaleId}).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("xt_log"), QStringLiteral("opcontent like '【打印】单据%'")), 1);
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 2);
    EXPECT_FALSE(QDir(sink).entryList(QDir::Files).isEmpty());
    f->BitBtn2->click();
    EXPECT_EQ(count(QStringLiteral("sm_sms")), 3);
}

TEST_F(ItemisedFrameTest, FeeReminderListsDueStudentsAndHandsOneOver)
{
    // With three days ahead, students due today, in three days or already past are listed,
    // earliest due first. The one due in four days, the one who has left and the one with no next
    // date are not listed.
    State().ReminderDaysAhead = 3;
    addStudent(1, QStringLiteral("XY1"), QStringLiteral("今天"), QStringLiteral("JT"), false, QStringLiteral("2024-05-06"));
    addStudent(2, QStringLiteral("XY2"), QStringLiteral("三天"), QStringLiteral("ST"), false, QStringLiteral("2024-05-09"));
    // This id is past 32 bits and must come back from selectedCompanyId unchanged.
    addStudent(3000000003, QStringLiteral("XY3"), QStringLiteral("过期"), QStringLiteral("GQ"), false, QStringLiteral("2024-04-30"));
    addStudent(4, QStringLiteral("XY4"), QStringLiteral("以后"), QStringLiteral("YH"), false, QStringLiteral("2024-05-10"));
    addStudent(5, QStringLiteral("XY5"), QStringLiteral("离开"), QStringLiteral("LK"), true, QStringLiteral("2024-05-06"));
    addStudent(6, QStringLiteral("XY6"), QStringLiteral("无期"), QStringLiteral("WQ"));
    // A cycledays of abc gives one listed student a non-numeric value for the sort below.
    exec(QStringLiteral("update aa_company set cycledays='abc' where companyid=2"));

    TFrame_SS_Sale_ShowDetail1* f = open();
    bool transferred = false;
    // The handler is set statically, so it is cleared at the end while the window it calls still
    // exists.
    TForm_AA_Company_Edit2::setTransferHandler([&] {
        transferred = true;
        m_window->N2Click();
    });
    auto* list = new TForm_AA_Company_Edit2;
    // The QPointer keeps the checks and the final delete valid whether or not the transfer
    // destroys the list.
    QPointer<TForm_AA_Company_Edit2> alive(list);
    list->show();
    ListView* lv = list->ListView1;
    ASSERT_EQ(lv->topLevelItemCount(), 3);
    EXPECT_EQ(lv->topLevelItem(0)->text(4), QStringLiteral("过期"));
    EXPECT_EQ(lv->topLevelItem(1)->text(4), QStringLiteral("今天"));
    EXPECT_EQ(lv->topLevelItem(2)->text(4), QStringLiteral("三天"));
    list->ListView1ColumnClick(13); // 天数/日期 that is no number sorts as 0
    list->N13Click();
    EXPECT_EQ(list->checkedCount(), 3);

    lv->setCurrentItem(lv->topLevelItem(0));
    const qint64 id = list->selectedCompanyId();
    EXPECT_EQ(id, 3000000003);
    // Hands the selected student over: the handler runs N2Click on the window, TransferCompanyId
    // takes the id, and the frame's student box shows that student's name.
    list->SpeedButton3Click();
    QApplication::processEvents();
    EXPECT_TRUE(transferred);
    EXPECT_EQ(State().TransferCompanyId, id);
    EXPECT_FALSE(alive && alive->isVisible());
    EXPECT_EQ(f->BoxCompany->currentText(), scalar(QStringLiteral("select name from aa_company where companyid=?"), {id}).toString());
    TForm_AA_Company_Edit2::setTransferHandler({});
    delete alive.data();
}

TEST_F(ItemisedFrameTest, ScreenshotsOfBothFrames)
{
    const QByteArray dir = qgetenv("SCHOOLRECEIPT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set SCHOOLRECEIPT_SCREENSHOT_DIR to write the screenshots";
    // Chinese fonts are installed before any grab so the captured text can draw.
    InstallChineseFonts();
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("王安"), QStringLiteral("WA"));
    TFrame_SS_Sale_ShowDetail1* f = open();
    f->BoxCompany->setEditText(QStringLiteral("王安"));
    pick(f, 1, QStringLiteral("A01"));
    setCell(f, 1, caption::Qty, QStringLiteral("3"));
    EXPECT_TRUE(m_window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/receipt_itemised.png")));
    // SpeedButton1Click switches to the simple frame, which is filled and captured the same way.
    m_window->SpeedButton1Click();
    TFrame_SS_Sale_HideDetail1* s = m_window->simpleFrame();
    s->BoxCompany->setEditText(QStringLiteral("王安"));
    s->BoxGoods->setEditText(QStringLiteral("学费"));
    s->Edit4->setText(QStringLiteral("12345.67"));
    EXPECT_TRUE(m_window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/receipt_simple.png")));
}

} // namespace
