#include "TForm_SS_History.h"

#include "ListViewReceiptRows.h"
#include "ReceiptSmsDialogs.h"
#include "TForm_SS_GroupCondition.h"
#include "TForm_SS_PrintNullBill.h"
#include "core/ProgramState.h"
#include "core/shell/ShellTexts.h"
#include "core/ui/TForm_Main.h"
#include "platform/sys/Prompter.h"
#include "platform/text/NumberText.h"
#include "receipts/entry/ui/TForm_SS_Edit1.h"
#include "receipts/reports/PrintSale.h"
#include "receipts/reports/PrintSaleHost.h"
#include "receipts/reports/PrintStyles.h"
#include "receipts/reports/ReceiptQueries.h"
#include "ui/InfoBox.h"
#include "ui/SharedWindowRoutines.h"
#include "ui/TForm_AA_ShowBillInfo.h"
#include "ui/TForm_Importprocess.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What the check box and the printed mark take of the first column, so that the receipt
// number keeps its own 125 pixels beside them: each with the margins the style puts around
// an item's parts.
int checkAndMarkRoom(QAbstractItemView* view)
{
    QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int check = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
    const int mark = view->iconSize().isValid() ? view->iconSize().width()
                                                : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    return check + mark + 4 * margin;
}

const int PrintQtyColumn = 17;
const QColor PalePink(255, 240, 244);

// A receipt printed at least once carries the printed mark.
bool wasPrinted(const QString& printQty)
{
    return text::toIntOr(printQty, 0) > 0;
}

ListRow listRow(const TextRow& row)
{
    return {row.cells, row.hidden, wasPrinted(row.cells.value(PrintQtyColumn))};
}

QToolButton* flatButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    return b;
}

ListWindow::Options historyOptions()
{
    ListWindow::Options o;
    o.caption = QStringLiteral("单据查询");
    o.checkBoxes = true;
    o.sortToggle = 0;
    o.waitWindow = true;
    o.mark = TForm_SS_History::printedMark();
    return o;
}

} // namespace

TForm_SS_History::TForm_SS_History(QWidget* parent) : ListWindow(historyOptions(), parent)
{
    setObjectName(QStringLiteral("Form_SS_History"));
    FilterText = ReceiptRangeCondition(QStringLiteral("今日业务"));
    setColumns({{QStringLiteral("单据编号"), 125}, {QStringLiteral("开单日期"), 85}, {QStringLiteral("开单人"), 80},
                {QStringLiteral("学员姓名"), 100}, {QStringLiteral("性别"), 50}, {QStringLiteral("学员班级"), 100},
                {QStringLiteral("联系人"), 80}, {QStringLiteral("联系电话"), 100}, {QStringLiteral("地址"), 120},
                {QStringLiteral("主管"), 80}, {QStringLiteral("会计"), 80}, {QStringLiteral("收款人"), 80},
                {QStringLiteral("收款方式"), 100}, {QStringLiteral("总金额"), 80, Qt::AlignRight},
                {QStringLiteral("大写金额"), 120}, {QStringLiteral("备注"), 200},
                {QStringLiteral("发送次数"), 70, Qt::AlignRight}, {QStringLiteral("打印次数"), 70, Qt::AlignRight}});
    ListView1->setColumnWidth(0, 125 + checkAndMarkRoom(ListView1));
    buildLayout();

    if (State().ChildFormWidth > 0 && State().ChildFormHeight > 0)
        resize(State().ChildFormWidth, State().ChildFormHeight);
}

void TForm_SS_History::buildLayout()
{
    auto* top = new QWidget(this);
    top->setFixedHeight(50);
    auto* bar = new QHBoxLayout(top);
    ComboBox2 = new QComboBox(top);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(ReceiptRangeNames());
    ComboBox2->setMaxVisibleItems(12);
    ComboBox1 = new QComboBox(top);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(ReceiptSearchFieldNames());
    ComboBox1->setMaxVisibleItems(18);
    Edit1 = new QLineEdit(top);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton3 = flatButton(QStringLiteral("查询"), "SpeedButton3", top);
    SpeedButton4 = flatButton(QStringLiteral("高级查询"), "SpeedButton4", top);
    SpeedButton4->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    SpdOperator = flatButton(QStringLiteral("其它操作"), "SpdOperator", top);
    SpeedButton2 = flatButton(QStringLiteral("退出"), "SpeedButton2", top);
    bar->addWidget(new QLabel(QStringLiteral("查询范围："), top));
    bar->addWidget(ComboBox2);
    bar->addWidget(new QLabel(QStringLiteral("字段名："), top));
    bar->addWidget(ComboBox1);
    bar->addWidget(new QLabel(QStringLiteral("条件："), top));
    bar->addWidget(Edit1);
    bar->addWidget(SpeedButton3);
    bar->addWidget(SpeedButton4);
    bar->addStretch();
    bar->addWidget(SpdOperator);
    bar->addWidget(SpeedButton2);

    auto* side = new QFrame(this);
    side->setFrameShape(QFrame::Panel);
    side->setFixedWidth(130);
    auto* sideLayout = new QVBoxLayout(side);
    BitBtn2 = new QPushButton(QStringLiteral("复制单据"), side);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("删除"), side);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn1 = new QPushButton(QStringLiteral("打印"), side);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    sideLayout->addWidget(BitBtn2);
    sideLayout->addWidget(BitBtn3);
    sideLayout->addWidget(BitBtn1);
    sideLayout->addStretch();

    ListView2 = new ListView(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListModel::Look lineLook = ListView2->listModel()->look();
    lineLook.oddTint = PalePink;
    ListView2->listModel()->setLook(lineLook);
    ListView2->setPalette(QPalette()); // the lines keep the standard selection colours
    const Qt::Alignment right = Qt::AlignRight;
    ListView2->setColumns({{QStringLiteral("编号"), 100}, {QStringLiteral("名称"), 120}, {QStringLiteral("规格"), 180},
                           {QStringLiteral("单位"), 40}, {QStringLiteral("数量"), 60, right}, {QStringLiteral("单价"), 60, right},
                           {QStringLiteral("金额"), 80, right}, {QStringLiteral("备注"), 200}});
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(ListView2, QStringLiteral("项目明细"));
    pages->setMinimumHeight(120);

    auto* box = qobject_cast<QVBoxLayout*>(layout());
    box->removeWidget(ListView1);
    auto* upper = new QWidget(this);
    auto* upperRow = new QHBoxLayout(upper);
    upperRow->setContentsMargins(0, 0, 0, 0);
    upperRow->addWidget(ListView1, 1);
    upperRow->addWidget(side);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(3);
    splitter->addWidget(upper);
    splitter->addWidget(pages);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({300, 200});
    box->insertWidget(0, top);
    box->insertWidget(1, splitter, 1);

    // Context commands sit between 反选 and 导出Excel.
    QAction* exportAction = PopupMenu1->findChild<QAction*>(QStringLiteral("ActionExport"));
    auto command = [this, exportAction](const QString& text, const char* name, void (TForm_SS_History::*run)()) {
        auto* a = new QAction(text, PopupMenu1);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        PopupMenu1->insertAction(exportAction, a);
    };
    command(QStringLiteral("单条短信"), "N9", &TForm_SS_History::N9Click);
    command(QStringLiteral("批量短信"), "N10", &TForm_SS_History::N10Click);
    PopupMenu1->insertSeparator(exportAction);
    command(QStringLiteral("修改单据"), "N5", &TForm_SS_History::N5Click);
    command(QStringLiteral("操作日志"), "N6", &TForm_SS_History::N6Click);
    command(QStringLiteral("空白单据"), "N8", &TForm_SS_History::N8Click);
    PopupMenu1->insertSeparator(exportAction);

    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_SS_History::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_SS_History::SpeedButton4Click);
    connect(SpdOperator, &QToolButton::clicked, this, [this] { PopupMenuBelow(SpdOperator, PopupMenu1); });
    connect(SpeedButton2, &QToolButton::clicked, this, &ListWindow::closeWindow);
    connect(ComboBox2, &QComboBox::activated, this, &TForm_SS_History::ComboBox2Change);
    connect(ComboBox1, &QComboBox::activated, this, &TForm_SS_History::ComboBox1Change);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm_SS_History::SpeedButton3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_SS_History::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_SS_History::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_SS_History::BitBtn3Click);
}

void TForm_SS_History::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    Edit1->setFocus();
}

QIcon TForm_SS_History::printedMark()
{
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 128, 0), 2.5));
        painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        return QIcon(pixmap);
    }();
    return icon;
}

void TForm_SS_History::markPrinted(const ListItem& item)
{
    item.setMarked(true);
}

void TForm_SS_History::fillRows(ListRows& rows)
{
    rows.texts = LoadReceiptRows(FilterText);
    ListView2->clear();
    rows.marks.resize(size_t(rows.texts.rowCount()));
    for (int r = 0; r < rows.texts.rowCount(); ++r)
        rows.marks[size_t(r)] = wasPrinted(rows.texts.text(r, PrintQtyColumn)) ? 1 : 0;
}

void TForm_SS_History::LoadReceipts()
{
    Reload();
}

void TForm_SS_History::rowSelected(const ListItem& item)
{
    State().SelectedBillType = text::toIntOr(hiddenValue(item, 2), 0);
    LoadReceiptLines();
}

void TForm_SS_History::LoadReceiptLines()
{
    const std::vector<TextRow> lines = CurrentId > 0 ? LoadReceiptLineRows(CurrentId) : std::vector<TextRow>();
    ListRows rows;
    for (const TextRow& line : lines)
        rows.add({line.cells, line.hidden}, ListView2->columnCount());
    ListView2->listModel()->setRows(std::move(rows));
    if (ListView2->topLevelItemCount() > 0)
        ListView2->setCurrentItem(ListView2->topLevelItem(0));
}

void TForm_SS_History::RefreshSelectedReceipt()
{
    const ListItem item = currentItem();
    if (!item)
        return;
    const std::optional<TextRow> row = ReadReceiptRow(text::toInt64Or(hiddenValue(item, 0), 0));
    if (!row)
        return;
    const ListRow fresh = listRow(*row);
    writeRow(item, fresh);
    item.setMarked(fresh.marked);
}

void TForm_SS_History::ComboBox2Change()
{
    FilterText = ReceiptRangeCondition(ComboBox2->currentText());
    LoadReceipts();
    ComboBox1->setFocus();
}

void TForm_SS_History::ComboBox1Change()
{
    if (ComboBox1->currentIndex() == int(ReceiptSearchField::ShowAll)) {
        FilterText = ReceiptRangeCondition(ComboBox2->currentText());
        LoadReceipts();
    }
    Edit1->setFocus();
}

void TForm_SS_History::SpeedButton3Click()
{
    const KeywordOutcome outcome =
        ReceiptKeywordCondition(ComboBox1->currentIndex(), Edit1->text(), ComboBox2->currentText());
    if (outcome.status == KeywordOutcome::NotANumber) {
        ShowInfoBox(QStringLiteral("总金额应为数字，请重新输入！"));
        Edit1->setFocus();
        return;
    }
    if (outcome.status == KeywordOutcome::Unchanged)
        return;
    FilterText = outcome.condition;
    LoadReceipts();
    Edit1->setFocus();
    Edit1->end(false);
}

void TForm_SS_History::SpeedButton4Click()
{
    BoundCondition condition;
    if (runConditionDialog) {
        condition = runConditionDialog(this);
    } else {
        TForm_SS_GroupCondition dialog(this);
        dialog.exec();
        condition = dialog.ConditionText;
    }
    if (condition.isEmpty())
        return;
    FilterText = condition;
    LoadReceipts();
}

bool TForm_SS_History::requireAdministrator()
{
    if (State().isAdministrator())
        return true;
    ShowInfoBox(RightsRefusedText);
    return false;
}

void TForm_SS_History::BitBtn1Click()
{
    delete PM_Print;
    PM_Print = new QMenu(this);
    PM_Print->setObjectName(QStringLiteral("PM_Print"));
    for (const PrintStyleRow& style : LoadPrintStyles()) {
        QAction* a = PM_Print->addAction(style.styleName);
        a->setObjectName(QStringLiteral("MyItemName%1").arg(style.recId));
        a->setData(style.recId);
        const int id = style.recId;
        connect(a, &QAction::triggered, this, [this, id] { PrintReceipts(id); });
    }
    PopupMenuBelow(BitBtn1, PM_Print);
}

void TForm_SS_History::PrintReceipts(int styleId)
{
    const QList<ListItem> rows = checkedOrSelectedRows();
    if (rows.isEmpty())
        return;
    if (State().ContinuousPrint) {
        ListViewReceiptRows list(*this, [this](const ListItem& item) { markPrinted(item); });
        PrintSaleList(list, CheckedCount, styleId);
        return;
    }
    for (const ListItem& item : rows) {
        const qint64 saleId = text::toInt64Or(hiddenValue(item, 0), 0);
        const QString billCode = hiddenValue(item, 1);
        // PrintSale has told the user why; the same reason would stop every later receipt.
        if (!PrintSale(false, saleId, billCode, styleId, 1))
            return;
        markPrinted(item);
        if (State().SmsSendType == 2)
            CurrentPrintSaleHost().queueReceiptSms(saleId, billCode);
    }
}

void TForm_SS_History::BitBtn2Click()
{
    if (!currentItem())
        return;
    State().CopySaleId = CurrentId;
    if (TForm_Main* main = TForm_Main::instance())
        main->DispatchSaleCommand(0);
}

void TForm_SS_History::BitBtn3Click()
{
    if (!requireAdministrator())
        return;
    if (checkedOrSelectedRows().isEmpty())
        return;
    if (!sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("是否确定删除？")))
        return;
    const QString failures = removeCheckedRows(
        [](const ListItem& item) { return DeleteReceipt(text::toInt64Or(hiddenValue(item, 0), 0), hiddenValue(item, 1)); }, 1);
    if (ListView1->topLevelItemCount() == 0)
        ListView2->clear();
    ShowFailureList(this, failures);
}

void TForm_SS_History::N5Click()
{
    if (!currentItem() || !requireAdministrator())
        return;
    const qint64 saleId = CurrentId;
    if (ReceiptPrintQty(saleId) > 0
        && !sys::prompter().askYesNo(QStringLiteral("询问"), QStringLiteral("单据已被打印，是否确定再次修改？")))
        return;
    TForm_SS_Edit1 dialog(this);
    dialog.SaleId = saleId;
    dialog.IsSimpleMode = State().SelectedBillType == 1;
    if (runEditDialog)
        runEditDialog(dialog);
    else
        dialog.exec();
    if (dialog.Saved) {
        RefreshSelectedReceipt();
        LoadReceiptLines();
    }
}

void TForm_SS_History::N6Click()
{
    if (currentItem())
        ShowBillOpLog(CurrentId, 1);
}

void TForm_SS_History::N8Click()
{
    TForm_SS_PrintNullBill dialog(this);
    dialog.exec();
}

void TForm_SS_History::N9Click()
{
    const ListItem item = currentItem();
    if (!item || !requireAdministrator())
        return;
    if (const auto& single = CurrentReceiptSmsDialogs().single)
        single(this, text::toInt64Or(hiddenValue(item, 0), 0), hiddenValue(item, 1));
}

void TForm_SS_History::N10Click()
{
    if (ListView1->topLevelItemCount() == 0 || (CheckedCount == 0 && !currentItem()))
        return;
    if (!requireAdministrator())
        return;
    if (const auto& batch = CurrentReceiptSmsDialogs().batch)
        batch(this, ListView1, CheckedCount);
}
