#include "TForm_XT_GridConfig.h"

#include "core/DatabaseFaults.h"
#include "core/ShareDM.h"
#include "receipts/entry/GridConfigRows.h"
#include "ui/InfoBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace receipts;

TForm_XT_GridConfig::TForm_XT_GridConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_GridConfig"));
    setWindowTitle(QStringLiteral("表格列配置(提示：如不显示某些字段可将宽度设置为-1)"));
    resize(438, 444);
    auto* layout = new QHBoxLayout(this);
    StringGrid1 = new QTableWidget(0, 4, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->setTabKeyNavigation(true);
    layout->addWidget(StringGrid1, 1);
    auto* buttons = new QVBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("恢复默认"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_GridConfig::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_XT_GridConfig::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TForm_XT_GridConfig::FormShow()
{
    const std::vector<GridConfigRow> rows = LoadGridConfigRows(ShareDM1->ShareConn);
    StringGrid1->clearContents();
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("默认列名"), QStringLiteral("自定义列名"), QStringLiteral("自定义列宽"), QStringLiteral("自定义顺序")});
    const int widths[] = {65, 100, 70, 70};
    for (int c = 0; c < 4; ++c)
        StringGrid1->setColumnWidth(c, widths[c]);
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const GridConfigRow& row = rows[size_t(r)];
        const QString cells[] = {row.defaultCaption, row.caption, row.width, row.place};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setTextAlignment(Qt::AlignCenter);
                item->setBackground(palette().button());
            }
            StringGrid1->setItem(r, c, item);
        }
    }
}

void TForm_XT_GridConfig::BitBtn1Click()
{
    if (QWidget* editor = StringGrid1->focusWidget(); editor && editor != StringGrid1)
        StringGrid1->setFocus(); // commits a cell still being edited
    std::vector<GridConfigRow> rows;
    auto text = [this](int r, int c) {
        const QTableWidgetItem* item = StringGrid1->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        rows.push_back({text(r, 0), text(r, 1), text(r, 2), text(r, 3)});
    if (const auto refusal = CheckGridConfigRows(rows)) {
        ShowInfoBox(*refusal);
        return;
    }
    if (!SaveGridConfigRows(ShareDM1->ShareConn, rows)) {
        ShowInfoBox(FailedSaveMessage(QStringLiteral("保存失败！")));
        return;
    }
    accept();
}

void TForm_XT_GridConfig::BitBtn2Click()
{
    RestoreGridConfig(ShareDM1->ShareConn);
    FormShow();
    ShowInfoBox(QStringLiteral("恢复成功！"));
}
