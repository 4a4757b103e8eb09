#include "TForm_PR_PrintConfig.h"

#include "TForm_PR_PrintConfig_Edit1.h"
#include "platform/sys/Prompter.h"
#include "receipts/reports/PrintSale.h"
#include "receipts/reports/PrintStyles.h"
#include "ui/InfoBox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TForm_PR_PrintConfig::TForm_PR_PrintConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_PR_PrintConfig"));
    setWindowTitle(QStringLiteral("打印配置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    DBGridEh6 = new QTableWidget(0, 4, this);
    DBGridEh6->setObjectName(QStringLiteral("DBGridEh6"));
    DBGridEh6->setHorizontalHeaderLabels(
        {QStringLiteral("样式名称"), QStringLiteral("自定义抬头"), QStringLiteral("打印文件"), QStringLiteral("默认样式")});
    DBGridEh6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh6->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh6->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh6->setAlternatingRowColors(true);
    for (auto [i, w] : {std::pair{0, 110}, {1, 70}, {2, 90}, {3, 60}})
        DBGridEh6->setColumnWidth(i, w);
    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](QPushButton*& b, const QString& text, const char* name, void (TForm_PR_PrintConfig::*run)()) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        if (run)
            connect(b, &QPushButton::clicked, this, run);
    };
    button(BitBtn1, QStringLiteral("编辑打印样式"), "BitBtn1", &TForm_PR_PrintConfig::BitBtn1Click);
    button(BitBtn2, QStringLiteral("新增样式"), "BitBtn2", &TForm_PR_PrintConfig::BitBtn2Click);
    button(BitBtn8, QStringLiteral("修改抬头"), "BitBtn8", &TForm_PR_PrintConfig::BitBtn8Click);
    button(BitBtn11, QStringLiteral("导入收据"), "BitBtn11", &TForm_PR_PrintConfig::BitBtn11Click);
    button(BitBtn4, QStringLiteral("导出样式"), "BitBtn4", &TForm_PR_PrintConfig::BitBtn4Click);
    button(BitBtn9, QStringLiteral("恢复默认样式"), "BitBtn9", &TForm_PR_PrintConfig::BitBtn9Click);
    button(BitBtn7, QStringLiteral("删除样式"), "BitBtn7", &TForm_PR_PrintConfig::BitBtn7Click);
    buttons->addStretch();
    button(BitBtn3, QStringLiteral("退出(&C)"), "BitBtn3", nullptr);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(DBGridEh6, 1);
    layout->addLayout(buttons);
    resize(499, 468);
}

void TForm_PR_PrintConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        LoadStyles();
    }
}

void TForm_PR_PrintConfig::LoadStyles(int selectRecId)
{
    const std::vector<PrintStyleRow> styles = LoadPrintStyles();
    DBGridEh6->setRowCount(int(styles.size()));
    int select = styles.empty() ? -1 : 0;
    for (int r = 0; r < int(styles.size()); ++r) {
        const PrintStyleRow& s = styles[size_t(r)];
        const QStringList cells = {s.styleName, s.customHeader, s.printFile,
                                   s.isDefault ? QStringLiteral("是") : QStringLiteral("否")};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, s.recId);
            DBGridEh6->setItem(r, c, item);
        }
        if (s.recId == selectRecId)
            select = r;
    }
    if (select >= 0)
        DBGridEh6->selectRow(select);
}

int TForm_PR_PrintConfig::currentRecId() const
{
    const int row = DBGridEh6->currentRow();
    QTableWidgetItem* item = row >= 0 ? DBGridEh6->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TForm_PR_PrintConfig::BitBtn1Click()
{
    const auto style = ReadPrintStyle(currentRecId());
    if (!style)
        return;
    if (style->printFile.isEmpty()) {
        ShowInfoBox(QStringLiteral("请选择您要编辑的报表！"));
        return;
    }
    const QString path = StyleLayoutPath(style->printFile);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowInfoBox(QStringLiteral("报表文件不存在或丢失！"));
        return;
    }
    PrintSale(true, 0, QString(), style->recId, 1);
}

void TForm_PR_PrintConfig::runStyleDialog(int editMode, const QString& sourceFile, const QString& proposedName)
{
    TForm_PR_PrintConfig_Edit1 dialog(this);
    dialog.EditMode = editMode;
    dialog.RecId = editMode == 1 ? currentRecId() : 0;
    dialog.SourceFile = sourceFile;
    dialog.Edit1->setText(proposedName);
    if (runEditDialog)
        runEditDialog(dialog);
    else
        dialog.exec();
    if (dialog.SavedId > 0)
        LoadStyles(dialog.SavedId);
}

void TForm_PR_PrintConfig::BitBtn2Click()
{
    runStyleDialog(0, QString(), QString());
}

void TForm_PR_PrintConfig::BitBtn8Click()
{
    if (currentRecId() > 0)
        runStyleDialog(1, QString(), QString());
}

void TForm_PR_PrintConfig::BitBtn11Click()
{
    const QString file = sys::prompter().openFileName(QStringLiteral("导入收据"), QString(), QStringLiteral("*.fr3 *.FR3"));
    if (file.isEmpty())
        return;
    runStyleDialog(0, file, QFileInfo(file).completeBaseName());
}

void TForm_PR_PrintConfig::BitBtn4Click()
{
    const auto style = ReadPrintStyle(currentRecId());
    if (!style)
        return;
    const QString target = sys::prompter().saveFileName(QStringLiteral("导出样式"), style->styleName + QStringLiteral(".fr3"),
                                                        QStringLiteral("*.fr3 *.FR3"));
    if (target.isEmpty())
        return;
    ShowInfoBox(ExportStyleLayout(style->recId, target).message);
}

void TForm_PR_PrintConfig::BitBtn9Click()
{
    const int recId = currentRecId();
    if (recId <= 0)
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定恢复默认样式？")))
        return;
    ShowInfoBox(RestoreDefaultLayout(recId).message);
}

void TForm_PR_PrintConfig::BitBtn7Click()
{
    const int recId = currentRecId();
    if (recId <= 0)
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定删除？")))
        return;
    const StyleOutcome outcome = DeletePrintStyle(recId);
    if (!outcome.ok)
        ShowInfoBox(outcome.message);
    LoadStyles();
}
