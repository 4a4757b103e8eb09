/*
 * Master data import window built on ImportWizard. The kind box lists charge items and students,
 * the template link follows ImportMode, and the run goes to MasterImportRun on the shared
 * connection with the mode passed through.
 */
#include "TForm_AA_InToData_Excel3.h"

#include "ClickLabel.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "import/MasterImportRun.h"

#include <QComboBox>

TForm_AA_InToData_Excel3::TForm_AA_InToData_Excel3(QWidget* parent) : ImportWizard(parent)
{
    setObjectName(QStringLiteral("Form_AA_InToData_Excel3"));
    setWindowTitle(QStringLiteral("数据导入"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label5->setText(QStringLiteral("导入模板"));
    Label5->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    Label5->onClick = [this] { Label5Click(); };
    buildLayout(QPoint(8, 8));
}

void TForm_AA_InToData_Excel3::fillKinds()
{
    ComboBox3->clear();
    // Both kinds are listed every time, with data 0 and 1, whereas the receipt window lists only
    // one.
    ComboBox3->addItem(QStringLiteral("项目资料"), 0);
    ComboBox3->addItem(QStringLiteral("学员资料"), 1);
}

void TForm_AA_InToData_Excel3::Label5Click()
{
    openTemplate(AppPath(ImportMode == 0 ? QStringLiteral("Template/项目资料导入模板.xls")
                                         : QStringLiteral("Template/学员资料导入模板.xls")));
}

dataimport::ImportKind TForm_AA_InToData_Excel3::mappingKind() const
{
    // Mode 0 maps as Items and any other value as Students, the same split Label5Click uses to
    // choose its template.
    return ImportMode == 0 ? dataimport::ImportKind::Items : dataimport::ImportKind::Students;
}

dataimport::ImportRunResult TForm_AA_InToData_Excel3::runImport(const sheet::SheetTable& sheet,
                                                               const dataimport::ImportMapping& mapping,
                                                               const dataimport::ImportProgress& progress)
{
    return dataimport::MasterImportRun(ShareDM1->ShareConn, sheet, mapping, ImportMode).run(progress);
}
