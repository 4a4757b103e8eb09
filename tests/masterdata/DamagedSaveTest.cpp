#include "MasterDataFixture.h"
#include "core/DatabaseFaults.h"
#include "masterdata/ui/TForm_AA_Company.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "masterdata/ui/TForm_AA_Goods.h"
#include "masterdata/ui/TForm_AA_Goods_Edit1.h"
#include "support/DatabaseDamage.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// The master-data edit dialogs on a file whose pages went bad after start: a save that
// fails there tells the user the file is damaged and how to repair or restore it, not only
// "保存失败！".
class DamagedSaveTest : public MasterDataTest
{
protected:
    // Damages the key counters on disk: the lists still load and the codes can still be
    // looked up, only the save that draws a new key meets the damage.
    void SetUp() override
    {
        MasterDataTest::SetUp();
        DisconnectDatabase();
        ASSERT_GE(testing_support::damageTablePages(m_folder.file(QStringLiteral("velmodata18.0.mdb")),
                                                    QStringLiteral("xt_tablekey"), 1),
                  1);
        ConnectDatabase();
    }
    // Adds a record through the window's 新增 dialog filled by `fill`: the save (保存新增)
    // must be refused with the damage explained.
    template <class Window, class Dialog>
    void expectDamageReportedOnAdd(const std::function<void(Dialog&)>& fill)
    {
        Window window;
        window.show();
        m_prompter->expect(
            DamagedDatabaseText(QStringLiteral("保存失败"), m_folder.file(QStringLiteral("velmodata18.0.mdb"))));
        m_onDialog = [&](QDialog& d) {
            auto& dialog = static_cast<Dialog&>(d);
            fill(dialog);
            dialog.BitBtn1->click();
            dialog.BitBtn3->click();
        };
        window.SpBtAdd->click();
    }
};

TEST_F(DamagedSaveTest, AStudentSavedIntoADamagedFileSaysTheFileIsDamaged)
{
    expectDamageReportedOnAdd<TForm_AA_Company, TForm_AA_Company_Edit1>([](TForm_AA_Company_Edit1& dialog) {
        dialog.Edit1->setText(QStringLiteral("张三"));
        dialog.Edit6->setText(QStringLiteral("X00300A"));
    });
}

TEST_F(DamagedSaveTest, AnItemSavedIntoADamagedFileSaysTheFileIsDamaged)
{
    expectDamageReportedOnAdd<TForm_AA_Goods, TForm_AA_Goods_Edit1>([](TForm_AA_Goods_Edit1& dialog) {
        dialog.Edit1->setText(QStringLiteral("G00300A"));
        dialog.Edit5->setText(QStringLiteral("学费"));
    });
}

} // namespace
