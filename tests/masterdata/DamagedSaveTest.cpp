#include "MasterDataFixture.h"
#include "core/DatabaseFaults.h"
#include "masterdata/ui/TForm_AA_Company.h"
#include "masterdata/ui/TForm_AA_Company_Edit1.h"
#include "masterdata/ui/TForm_AA_Goods.h"
#include "masterdata/ui/TForm_AA_Goods_Edit1.h"
#include "support/DatabaseDamage.h"

#include <QLineEdit>
#include <QPushButton>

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
    QString damagedText() const
    {
        return DamagedDatabaseText(QStringLiteral("保存失败"), m_folder.file(QStringLiteral("velmodata18.0.mdb")));
    }
};

TEST_F(DamagedSaveTest, AStudentSavedIntoADamagedFileSaysTheFileIsDamaged)
{
    TForm_AA_Company window;
    window.show();
    m_prompter->expect(damagedText());
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Company_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("张三"));
        dialog.Edit6->setText(QStringLiteral("X00300A"));
        dialog.BitBtn1->click();
        dialog.BitBtn3->click();
    };
    window.SpBtAdd->click();
}

TEST_F(DamagedSaveTest, AnItemSavedIntoADamagedFileSaysTheFileIsDamaged)
{
    TForm_AA_Goods window;
    window.show();
    m_prompter->expect(damagedText());
    m_onDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TForm_AA_Goods_Edit1&>(d);
        dialog.Edit1->setText(QStringLiteral("G00300A"));
        dialog.Edit5->setText(QStringLiteral("学费"));
        dialog.BitBtn1->click();
        dialog.BitBtn3->click();
    };
    window.SpBtAdd->click();
}

} // namespace
