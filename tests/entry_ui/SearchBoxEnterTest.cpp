/*
 * Checks that Enter in a list window's search box only filters, while Enter on the list opens the
 * selected row. The fixture replaces the master-data dialog runner with one that counts dialogs
 * and returns 0 without showing them. The receipt query window uses its own runEditDialog hook
 * instead. column reads one column of every top-level row for comparison.
 */
#include "EntryUiFixture.h"
#include "masterdata/ui/DialogRunner.h"
#include "masterdata/ui/TForm_AA_Company.h"
#include "masterdata/ui/TForm_AA_Goods.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "receipts/reports/ui/TForm_SS_History.h"
#include "ui/ListView.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

// Enter in a list's search box searches and nothing more; Enter on the list itself opens the row.
class SearchBoxEnter : public EntryUiTest
{
protected:
    void SetUp() override
    {
        EntryUiTest::SetUp();
        // Counts each dialog and returns 0 instead of entering a modal loop.
        masterdata::setDialogRunner([this](QDialog&) {
            ++m_dialogs;
            return 0;
        });
    }
    void TearDown() override
    {
        // Reset because this runner captures the fixture, which is destroyed after the test.
        masterdata::setDialogRunner({});
        EntryUiTest::TearDown();
    }
    static QStringList column(const ListWindow& w, int c)
    {
        QStringList out;
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            out << w.ListView1->topLevelItem(i)->text(c);
        return out;
    }
    // Enter with the focus in the list, once the window is active.
    static void enterOnTheList(ListWindow& w)
    {
        // Waiting for activation lets the setFocus that follows take effect.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.ListView1->setFocus();
        QTest::keyClick(w.ListView1, Qt::Key_Return);
    }
    int m_dialogs = 0;
};

TEST_F(SearchBoxEnter, ReceiptQuerySearchesWithoutOpeningTheModification)
{
    for (int i = 1; i <= 2; ++i) {
        // Two printed receipts, SK0001 and SK0002.
        exec(QStringLiteral("insert into ss_sale(saleid,billcode,billtype,billdate,companyname,totalamt,printqty,smsqty) "
                            "values(?,?,1,'2024-05-06','王小明',100,1,0)"),
             {i, QStringLiteral("SK000%1").arg(i)});
    }
    TForm_SS_History w;
    int edits = 0;
    w.runEditDialog = [&](TForm_SS_Edit1&) { ++edits; };
    w.show();
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 2);
    // A printed receipt would ask "单据已被打印，是否确定再次修改？": the script allows no question.
    QTest::keyClicks(w.Edit1, QStringLiteral("0002"));
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    // Only the receipt whose code contains 0002 is left.
    EXPECT_EQ(column(w, 0), QStringList{QStringLiteral("SK0002")});
    EXPECT_EQ(edits, 0);

    // Opening a printed receipt asks this question; Yes lets the edit hook run once.
    m_prompter->expect(QStringLiteral("单据已被打印，是否确定再次修改？"), sys::Yes);
    enterOnTheList(w);
    EXPECT_EQ(edits, 1);
}

TEST_F(SearchBoxEnter, StudentAndItemListsSearchWithoutOpeningTheEditDialog)
{
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("王小明"), QStringLiteral("WXM"));
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("李四"), QStringLiteral("LS"));
    addGoods(1, QStringLiteral("XM0001"), QStringLiteral("学费"), 100);
    addGoods(2, QStringLiteral("XM0002"), QStringLiteral("书费"), 20);

    // Search by code (按学号查询, 按编号查询) for "0002", then Enter in the box and on the list.
    auto searchThenEnter = [&](auto& list, const QString& found) {
        list.show();
        ASSERT_EQ(list.ListView1->topLevelItemCount(), 2);
        // Index 0 selects the search by code in both windows.
        list.ComboBox1->setCurrentIndex(0);
        QTest::keyClicks(list.Edit1, QStringLiteral("0002"));
        // Taken before Enter, because the count carries over from the first list to the second.
        const int dialogs = m_dialogs;
        QTest::keyClick(list.Edit1, Qt::Key_Return);
        // Column 1 holds the name; only the matching row is left.
        EXPECT_EQ(column(list, 1), QStringList{found});
        EXPECT_EQ(m_dialogs, dialogs);
        enterOnTheList(list);
        // Enter on the list runs exactly one dialog.
        EXPECT_EQ(m_dialogs, dialogs + 1);
        list.close();
    };
    TForm_AA_Company students;
    searchThenEnter(students, QStringLiteral("李四"));
    TForm_AA_Goods items;
    searchThenEnter(items, QStringLiteral("书费"));
}
