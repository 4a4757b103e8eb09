#include "MasterDataFixture.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/StudentRecords.h"
#include "masterdata/ui/BlankDateEdit.h"
#include "masterdata/ui/TForm_AA_Company.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "masterdata/ui/TForm_AA_UpdateFlag2.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace masterdata;

class StudentTest : public MasterDataTest
{
protected:
    void openWindow()
    {
        m_window = std::make_unique<TForm_AA_Company>();
        m_window->show();
    }
    // 更新班级 on the checked or selected rows, picking the class at `index` of the list.
    void updateClass(int index)
    {
        m_prompter->expect(QStringLiteral("修改成功！"));
        m_onDialog = [index](QDialog& d) {
            auto& dialog = static_cast<TForm_AA_UpdateFlag2&>(d);
            dialog.BoxGoodsFlag->setCurrentIndex(index);
            dialog.BitBtn2->click();
        };
        m_window->N4Click();
    }
    std::unique_ptr<TForm_AA_Company> m_window;
};

TEST_F(StudentTest, AddNumbersAnEmptyCodeAndCopiesTheNameToTheContact)
{
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Company_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("张三"));
        dialog.Edit1Exit();
        EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("张三"));
        dialog.D_Date1->setDateText(QStringLiteral("2024-03-01"));
        dialog.BitBtn2->click();
    };
    m_window->SpBtAdd->click();
    EXPECT_EQ(scalar(QStringLiteral("select tablecode||'/'||linkman||'/'||indate from aa_company")).toString(),
              QStringLiteral("XY0001/张三/2024-03-01"));
    ASSERT_EQ(m_window->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(0), QStringLiteral("XY0001"));
    EXPECT_EQ(m_window->StatusBar1->findChildren<QLabel*>().value(0)->text(), QStringLiteral("总记录：1"));
}

TEST_F(StudentTest, ContextMenuPutsTheBatchUpdatesBetweenTheCheckCommandsAndTheExport)
{
    openWindow();
    EXPECT_EQ(menuCaptions(m_window->PopupMenu1),
              (QStringList{QStringLiteral("刷新"), QStringLiteral("全选"), QStringLiteral("全清"), QStringLiteral("反选"),
                           QStringLiteral("-"), QStringLiteral("更新班级"), QStringLiteral("更新性别"),
                           QStringLiteral("更新下次交费"), QStringLiteral("-"), QStringLiteral("导出Excel")}));
}

TEST_F(StudentTest, TypedDatesAreSavedAndBlankOnesStayNull)
{
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Company_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("王五"));
        dialog.D_Date1->setFocus();
        QTest::keyClicks(dialog.D_Date1, QStringLiteral("2026-09-01"));
        // Up shows today; Backspace takes it back to blank.
        dialog.D_Date3->setFocus();
        QTest::keyClick(dialog.D_Date3, Qt::Key_Up);
        EXPECT_EQ(dialog.D_Date3->dateText(), QStringLiteral("2024-05-06")); // the fixture's today
        QTest::keyClick(dialog.D_Date3, Qt::Key_Backspace);
        dialog.BitBtn2->click();
    };
    m_window->SpBtAdd->click();
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(indate,'NULL')||'/'||coalesce(nextdate,'NULL')||'/'||coalesce(outdate,'NULL') "
                                    "from aa_company")).toString(),
              QStringLiteral("2026-09-01/NULL/NULL"));
}

TEST_F(StudentTest, EditWritesOnlyTheChangedRemarkAndAClearedDate)
{
    addStudent(4, QStringLiteral("XY0004"), QStringLiteral("李四"), QStringLiteral("LS"), false, QStringLiteral("2024-06-01"));
    openWindow();
    exec(QStringLiteral("update aa_company set name='改名' where companyid=4"));
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Company_Edit1&>(d);
        EXPECT_EQ(dialog.D_Date3->dateText(), QStringLiteral("2024-06-01"));
        dialog.Edit9->setText(QStringLiteral("O'K"));
        dialog.D_Date3->setFocus();
        QTest::keyClick(dialog.D_Date3, Qt::Key_Backspace);
        dialog.BitBtn2->click();
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select name||'/'||remark||'/'||coalesce(nextdate,'NULL') from aa_company")).toString(),
              QStringLiteral("改名/O'K/NULL"));
}

TEST_F(StudentTest, DaysOfMonthMustBeWholeNumbersUpTo31)
{
    const struct { int chargetype; double days; bool ok; } cases[] = {
        {1, 32, false}, {1, 5.5, false}, {1, 31, true}, {0, 45, true}, {0, 30.5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cycleDaysAcceptable(c.chargetype, c.days), c.ok) << c.chargetype << " " << c.days;
}

TEST_F(StudentTest, SearchWithAQuoteFindsTheStudent)
{
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("O'Brien"), QStringLiteral("OB"));
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("王五"), QStringLiteral("WW"));
    openWindow();
    m_window->ComboBox1->setCurrentIndex(1);
    m_window->Edit1->setText(QStringLiteral("'B"));
    m_window->SpeedButton3Click();
    ASSERT_EQ(m_window->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->text(1), QStringLiteral("O'Brien"));
    m_window->ComboBox1->setCurrentIndex(6); // 显示全部: the search does nothing
    m_window->SpeedButton3Click();
    EXPECT_EQ(m_window->ListView1->topLevelItemCount(), 1);
}

TEST_F(StudentTest, BatchClassUpdateOnTheSelectedRowKeepsQuotes)
{
    exec(QStringLiteral("insert into aa_stuclass(name,namecode,stuclassid) values('A''班','AB',1)"));
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("甲"), QStringLiteral("J"));
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("乙"), QStringLiteral("Y"));
    openWindow();
    m_window->selectRow(m_window->ListView1->topLevelItem(1));
    updateClass(1);
    EXPECT_EQ(scalar(QStringLiteral("select stuclass_name from aa_company where companyid=2")).toString(), QStringLiteral("A'班"));
    EXPECT_EQ(scalar(QStringLiteral("select stuclass_name from aa_company where companyid=1")).toString(), QStringLiteral("一班"));
    EXPECT_EQ(m_window->ListView1->topLevelItem(1)->text(4), QStringLiteral("A'班"));
}

// A student keyed past the largest 32-bit number is edited, updated in a batch and deleted
// by its own key.
TEST_F(StudentTest, AStudentKeyedPast32BitsIsEditedUpdatedAndDeleted)
{
    addStudent(3000000004, QStringLiteral("XY0004"), QStringLiteral("李四"), QStringLiteral("LS"));
    openWindow();
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Company_Edit1&>(d);
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("李四"));
        dialog.Edit9->setText(QStringLiteral("备注"));
        dialog.BitBtn2->click();
    };
    m_window->SpBtEdit->click();
    EXPECT_EQ(scalar(QStringLiteral("select remark from aa_company where companyid=3000000004")).toString(), QStringLiteral("备注"));
    EXPECT_EQ(count(QStringLiteral("aa_company")), 1);

    exec(QStringLiteral("insert into aa_stuclass(name,namecode,stuclassid) values('二班','EB',1)"));
    m_window->selectRow(m_window->ListView1->topLevelItem(0));
    updateClass(1);
    EXPECT_EQ(scalar(QStringLiteral("select stuclass_name from aa_company where companyid=3000000004")).toString(),
              QStringLiteral("二班"));

    m_prompter->expect(QStringLiteral("是否确定删除？"), sys::Yes);
    m_window->SpBtDelete->click();
    EXPECT_EQ(count(QStringLiteral("aa_company")), 0);
}

TEST_F(StudentTest, StudentsWhoLeftCarryTheRedFlag)
{
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("甲"), QStringLiteral("J"), true);
    openWindow();
    EXPECT_EQ(ListWindow::hiddenValue(m_window->ListView1->topLevelItem(0), 2), QStringLiteral("-1"));
    EXPECT_EQ(m_window->ListView1->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
}

TEST(LevelCodeTest, Successors)
{
    const struct { const char* prefix; const char* greatest; const char* next; } cases[] = {
        {"", "", "01"}, {"01", "", "0101"}, {"", "09", "0a"}, {"", "0z", "10"}, {"", "zy", "zz"}, {"01", "01zz", ""},
        {"", "05", "06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextLevelCode(QString::fromLatin1(c.prefix), QString::fromLatin1(c.greatest)), QString::fromLatin1(c.next))
            << c.greatest;
}

TEST_F(StudentTest, KeywordsMatchLiterallyInTheListAndThePicker)
{
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("O'Neil"), QStringLiteral("ON"));
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("50%奖学金"), QStringLiteral("JXJ"));
    addStudent(3, QStringLiteral("XY0003"), QStringLiteral("A_B"), QStringLiteral("AB"));
    addStudent(4, QStringLiteral("XY0004"), QStringLiteral("王五"), QStringLiteral("WW"));
    openWindow();
    m_window->ComboBox1->setCurrentIndex(1); // by name
    struct Case
    {
        QString keyword;
        QStringList names;
    };
    const QList<Case> cases = {
        {QStringLiteral("%"), {QStringLiteral("50%奖学金")}},
        {QStringLiteral("_"), {QStringLiteral("A_B")}},
        {QStringLiteral("50%"), {QStringLiteral("50%奖学金")}},
        {QStringLiteral("O'Neil"), {QStringLiteral("O'Neil")}},
        {QString(100000, QLatin1Char('_')), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword.left(10).toStdString());
        m_window->Edit1->setText(c.keyword);
        m_window->SpeedButton3Click();
        QStringList names;
        for (int i = 0; i < m_window->ListView1->topLevelItemCount(); ++i)
            names << m_window->ListView1->topLevelItem(i)->text(1);
        EXPECT_EQ(names, c.names);

        names.clear();
        for (const StudentRecord& r : loadStudents(studentPickerCondition(c.keyword, QString())))
            names << r.fields.name;
        EXPECT_EQ(names, c.names);
    }
}
