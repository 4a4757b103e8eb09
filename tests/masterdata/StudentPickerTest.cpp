#include "MasterDataFixture.h"
#include "masterdata/ui/TForm_AA_Company_Select1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace masterdata;

class StudentPickerTest : public MasterDataTest
{
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        exec(QStringLiteral("insert into aa_stuclass(name,namecode,stuclassid) values('二班','EB',2)"));
    }
    void TearDown() override
    {
        setModalWindowRunner({});
        MasterDataTest::TearDown();
    }
    void openPicker()
    {
        m_picker = std::make_unique<TForm_AA_Company_Select1>();
        m_picker->show();
    }
    QStringList codes() const
    {
        QStringList list;
        for (int i = 0; i < m_picker->ListView1->topLevelItemCount(); ++i)
            list << m_picker->ListView1->topLevelItem(i)->text(0);
        return list;
    }
    std::unique_ptr<TForm_AA_Company_Select1> m_picker;
};

TEST_F(StudentPickerTest, ConfirmNeedsRowsAndGivesOnlyCheckedContacts)
{
    openPicker();
    m_picker->ToolButton1Click();
    EXPECT_EQ(m_picker->Confirmed, 0) << "an empty list confirms nothing";

    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("甲"), QStringLiteral("J"));
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("乙"), QStringLiteral("Y"));
    openPicker();
    m_picker->ToolButton1Click();
    EXPECT_EQ(m_picker->Confirmed, 1);
    EXPECT_TRUE(m_picker->checkedContacts().isEmpty());

    openPicker();
    m_picker->ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
    m_picker->close();
    EXPECT_EQ(m_picker->Confirmed, 0) << "退出 with checks";
    EXPECT_TRUE(m_picker->checkedContacts().isEmpty());
}

TEST_F(StudentPickerTest, KeywordCombinesWithTheClassAndLeaversComeLastInRed)
{
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("O'Hara"), QStringLiteral("OH"), true);
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("O'Neil"), QStringLiteral("ON"));
    addStudent(3, QStringLiteral("XY0003"), QStringLiteral("O'Toole"), QStringLiteral("OT"));
    exec(QStringLiteral("update aa_company set stuclass_name='二班' where companyid=3"));
    openPicker();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("XY0002"), QStringLiteral("XY0003"), QStringLiteral("XY0001")}));
    EXPECT_EQ(m_picker->ListView1->topLevelItem(2)->foreground(0).color(), QColor(255, 0, 0));

    m_picker->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    m_picker->Edit3->setText(QStringLiteral("o'"));
    m_picker->SpeedButton3Click();
    EXPECT_EQ(m_picker->CheckedCount, 0);
    EXPECT_EQ(codes().size(), 3);

    const auto classes = m_picker->TreeView1->findItems(QStringLiteral("二班"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(classes.isEmpty());
    m_picker->TreeView1->setCurrentItem(classes.first());
    m_picker->SpeedButton3Click();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("XY0003")});
    m_picker->Edit3->setText(QStringLiteral("长街"));
    m_picker->TreeView1->setCurrentItem(m_picker->TreeView1->topLevelItem(0));
    m_picker->SpeedButton3Click();
    EXPECT_EQ(codes().size(), 3) << "the address matches too";
}

TEST_F(StudentPickerTest, PickStudentsForSmsGivesPhoneAndContactOfCheckedRows)
{
    addStudent(1, QStringLiteral("XY0001"), QStringLiteral("甲"), QStringLiteral("J"));
    addStudent(2, QStringLiteral("XY0002"), QStringLiteral("乙"), QStringLiteral("Y"));
    exec(QStringLiteral("update aa_company set phone='139', linkman='乙父' where companyid=2"));
    setModalWindowRunner([](QWidget* w) {
        auto* picker = static_cast<TForm_AA_Company_Select1*>(w);
        picker->show();
        picker->ListView1->topLevelItem(1)->setCheckState(0, Qt::Checked);
        picker->ToolButton1->click();
    });
    const auto picked = PickStudentsForSms(nullptr);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().first, QStringLiteral("139"));
    EXPECT_EQ(picked.first().second, QStringLiteral("乙父"));

    setModalWindowRunner([](QWidget* w) {
        w->show();
        static_cast<TForm_AA_Company_Select1*>(w)->ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        w->close();
    });
    EXPECT_TRUE(PickStudentsForSms(nullptr).isEmpty());
}
