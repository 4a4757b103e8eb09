#include "MasterDataFixture.h"
#include "masterdata/ui/CodeListWindow.h"
#include "masterdata/ui/TForm_AA_Staff.h"

#include <QLabel>
#include <QStatusBar>
#include <functional>
#include <memory>

using namespace masterdata;

class ListDeleteTest : public MasterDataTest
{
};

// After a delete the row the selection moved to is counted where it now stands.
TEST_F(ListDeleteTest, CurrentRowAfterADeleteIsTheSelectedRowsPlace)
{
    exec(QStringLiteral("insert into aa_staff(staffid,tablecode,name,type) values(11,'YG011','甲','收款人'),"
                        "(12,'YG012','乙','会计'),(13,'YG013','丙','主管')"));
    exec(QStringLiteral("insert into aa_unit(name,namecode,unitid) values('个','G',1),('本','B',2),('次','C',3),('套','T',4)"));
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<ListWindow>()> open;
        std::function<void(ListWindow&)> remove;
        int selected; // 0-based, -1 the last row
    };
    const Case cases[] = {
        {"员工目录", [] { return std::make_unique<TForm_AA_Staff>(); },
         [](ListWindow& w) { static_cast<TForm_AA_Staff&>(w).SpBtDeleteClick(); }, 1},
        {"员工目录, last row", [] { return std::make_unique<TForm_AA_Staff>(); },
         [](ListWindow& w) { static_cast<TForm_AA_Staff&>(w).SpBtDeleteClick(); }, -1},
        {"项目单位", [] { return std::make_unique<CodeListWindow>(CodeListKind::Units); },
         [](ListWindow& w) { static_cast<CodeListWindow&>(w).SpBtDeleteClick(); }, 1},
        {"项目单位, first row", [] { return std::make_unique<CodeListWindow>(CodeListKind::Units); },
         [](ListWindow& w) { static_cast<CodeListWindow&>(w).SpBtDeleteClick(); }, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ListWindow> w = c.open();
        w->show();
        const int rows = w->ListView1->topLevelItemCount();
        ASSERT_GE(rows, 3) << c.what;
        w->selectRow(w->ListView1->topLevelItem(c.selected < 0 ? rows - 1 : c.selected));
        m_prompter->expect(QStringLiteral("是否确定删除数据？"), sys::Yes);
        c.remove(*w);
        ASSERT_EQ(w->ListView1->topLevelItemCount(), rows - 1) << c.what;
        const ListItem now = w->currentItem();
        ASSERT_TRUE(now) << c.what;
        EXPECT_EQ(w->CurrentRow, now.position() + 1) << c.what;
        EXPECT_EQ(w->CurrentId, ListWindow::hiddenValue(now, 0).toInt()) << c.what;
        if (w->StatusBar1) {
            const QList<QLabel*> panels = w->StatusBar1->findChildren<QLabel*>();
            EXPECT_EQ(panels.at(1)->text(), QStringLiteral("当前行：%1").arg(now.position() + 1)) << c.what;
        }
        EXPECT_TRUE(m_prompter->allAnswered()) << c.what;
    }
}
