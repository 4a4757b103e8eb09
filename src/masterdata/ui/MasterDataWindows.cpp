#include "MasterDataWindows.h"

#include "CodeListWindow.h"
#include "DialogRunner.h"
#include "TForm_AA_Company.h"
#include "TForm_AA_Goods.h"
#include "TForm_AA_Staff.h"
#include "TForm_AA_Tree.h"
#include "core/ui/MainCommands.h"
#include "core/ui/TForm_Main.h"

using namespace masterdata;

void RegisterMasterDataWindows()
{
    MainCommands::registerHandler(QStringLiteral("学员目录"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("学员目录"), [] { return new TForm_AA_Company; });
    });
    MainCommands::registerHandler(QStringLiteral("员工目录"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("员工目录"), [] { return new TForm_AA_Staff; });
    });
    MainCommands::registerHandler(QStringLiteral("项目目录"), [](TForm_Main& main) {
        main.OpenChildWindow(QStringLiteral("项目目录"), [] { return new TForm_AA_Goods; });
    });
    MainCommands::registerHandler(QStringLiteral("项目分类"), [](TForm_Main& main) {
        TForm_AA_Tree tree(&main);
        tree.PickMode = 0;
        tree.KeyField = QStringLiteral("goodstypeid");
        tree.TableName = QStringLiteral("aa_goodstype");
        tree.setWindowTitle(QStringLiteral("项目分类"));
        runDialog(tree);
    });
    const std::pair<const char*, CodeListKind> codeLists[] = {
        {"收款方式", CodeListKind::PaymentMethods},
        {"收据备注", CodeListKind::ReceiptRemarks},
        {"学员班级", CodeListKind::Classes},
        {"项目单位", CodeListKind::Units},
    };
    for (const auto& [command, kind] : codeLists) {
        MainCommands::registerHandler(QString::fromUtf8(command), [kind](TForm_Main& main) {
            runModalWindow(new CodeListWindow(kind, &main));
        });
    }
}
