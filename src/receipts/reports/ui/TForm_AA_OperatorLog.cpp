#include "TForm_AA_OperatorLog.h"

#include "receipts/reports/ReceiptQueries.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ListWindow::Options logOptions()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("操作日志");
    o.minimumSize = QSize(430, 500);
    o.statusBar = false;
    return o;
}

} // namespace

TForm_AA_OperatorLog::TForm_AA_OperatorLog(QWidget* parent) : ListWindow(logOptions(), parent)
{
    setObjectName(QStringLiteral("Form_AA_OperatorLog"));
    setColumns({{QStringLiteral("操作员"), 110}, {QStringLiteral("操作时间"), 135}, {QStringLiteral("操作事件"), 155}});
    ListView1->setContextMenuPolicy(Qt::NoContextMenu);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(50);
    auto* row = new QHBoxLayout(bar);
    SpBtAdd = new QToolButton(bar);
    SpBtAdd->setObjectName(QStringLiteral("SpBtAdd"));
    SpBtAdd->setText(QStringLiteral("导出"));
    SpBtAdd->setAutoRaise(true);
    SpBtClose = new QToolButton(bar);
    SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
    SpBtClose->setText(QStringLiteral("退出"));
    SpBtClose->setAutoRaise(true);
    row->addWidget(SpBtAdd);
    row->addStretch();
    row->addWidget(SpBtClose);
    setTopBar(bar);
    connect(SpBtAdd, &QToolButton::clicked, this, &ListWindow::ExportExcel);
    connect(SpBtClose, &QToolButton::clicked, this, &ListWindow::closeWindow);
}

std::vector<ListRow> TForm_AA_OperatorLog::loadRows()
{
    std::vector<ListRow> rows;
    for (const TextRow& r : LoadBillOpLogRows(BillId, LogFlag))
        rows.push_back({r.cells, r.hidden});
    return rows;
}

void RunBillOpLog(qint64 billId, int logFlag)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("操作日志"));
    dialog.setObjectName(QStringLiteral("OperatorLogDialog"));
    auto* window = new TForm_AA_OperatorLog(&dialog);
    window->BillId = billId;
    window->LogFlag = logFlag;
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(window);
    dialog.resize(422, 473);
    dialog.setMinimumSize(430, 500);
    dialog.exec();
}
