/*
 * Receipt import window built on ImportWizard. It adds a second template link and fills the kind
 * box according to ImportMode. It answers the wizard's pure virtual hooks by picking a mapping
 * kind and handing the sheet and mapping to ReceiptImportRun on the shared connection. ImportMode
 * 0 is the line-row layout and any other value is the item-column layout.
 */
#include "TForm_AA_InToData_Excel1.h"

#include "ClickLabel.h"
#include "core/ProgramState.h"
#include "core/ShareDM.h"
#include "import/ReceiptImportRun.h"

#include <QComboBox>

TForm_AA_InToData_Excel1::TForm_AA_InToData_Excel1(QWidget* parent) : ImportWizard(parent)
{
    setObjectName(QStringLiteral("Form_AA_InToData_Excel1"));
    setWindowTitle(QStringLiteral("导入收据"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    Label5->setText(QStringLiteral("导入模板1"));
    Label5->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    // Label7 sits on the file page beside Label5. Once fillKinds has run, it stays visible only in
    // mode 0.
    Label7 = new ClickLabel(Panel2);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setText(QStringLiteral("导入模板2"));
    Label7->setToolTip(QStringLiteral("查看导入模板"));
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->setStyleSheet(QStringLiteral("color: olive; font-weight: bold"));
    Label7->setGeometry(196, 72, 70, 20);
    Label5->onClick = [this] { Label5Click(); };
    Label7->onClick = [this] { Label7Click(); };
    buildLayout(QPoint(16, 16));
}

void TForm_AA_InToData_Excel1::fillKinds()
{
    ComboBox3->clear();
    // Mode 0 offers 收款收据资料1 with data 0. Any other mode offers 收款收据资料2 with data 1 and hides
    // Label7, which leaves a single template link.
    if (ImportMode == 0) {
        ComboBox3->addItem(QStringLiteral("收款收据资料1"), 0);
    } else {
        ComboBox3->addItem(QStringLiteral("收款收据资料2"), 1);
        Label7->hide();
    }
}

void TForm_AA_InToData_Excel1::Label5Click()
{
    // Label5 opens template 1 in mode 0 and template 3 otherwise. Template 2 is reached only
    // through Label7.
    openTemplate(AppPath(ImportMode == 0 ? QStringLiteral("Template/收款收据资料导入模板1.xls")
                                         : QStringLiteral("Template/收款收据资料导入模板3.xls")));
}

void TForm_AA_InToData_Excel1::Label7Click()
{
    openTemplate(AppPath(QStringLiteral("Template/收款收据资料导入模板2.xls")));
}

dataimport::ImportKind TForm_AA_InToData_Excel1::mappingKind() const
{
    // Any non-zero mode maps as ReceiptColumns, the same split as the else branch of fillKinds.
    return ImportMode == 0 ? dataimport::ImportKind::ReceiptLines : dataimport::ImportKind::ReceiptColumns;
}

dataimport::ImportRunResult TForm_AA_InToData_Excel1::runImport(const sheet::SheetTable& sheet,
                                                               const dataimport::ImportMapping& mapping,
                                                               const dataimport::ImportProgress& progress)
{
    return dataimport::ReceiptImportRun(ShareDM1->ShareConn, sheet, mapping, ImportMode).run(progress);
}
