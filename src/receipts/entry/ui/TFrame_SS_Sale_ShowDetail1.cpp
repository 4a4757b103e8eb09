#include "TFrame_SS_Sale_ShowDetail1.h"

#include "DropDownGrid.h"
#include "LineGridDelegate.h"
#include "PickerComboBox.h"
#include "core/ProgramState.h"
#include "ui/InfoBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace receipts;

namespace {

QWidget* panel(QWidget* parent, const char* name, int height = 0)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    if (height > 0)
        p->setFixedHeight(height);
    return p;
}

QLabel* label(const QString& text, QWidget* parent, const QColor& colour = {})
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (colour.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    return l;
}

// The control that Tab (forward) or Shift+Tab reaches from `area` when the keyboard leaves
// it and everything inside it: the next or previous one of `within` in the tab order.
QWidget* controlBeside(QWidget* area, const QWidget* within, bool forward)
{
    auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(area); w != area; w = step(w)) {
        if (area->isAncestorOf(w) || !within->isAncestorOf(w) || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled())
            return w;
    }
    return nullptr;
}

QComboBox* gridBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->hide();
    return box;
}

} // namespace

TFrame_SS_Sale_ShowDetail1::TFrame_SS_Sale_ShowDetail1(QWidget* parent) : ReceiptFrameBase(parent)
{
    setObjectName(QStringLiteral("TFrame_SS_Sale_ShowDetail1"));
    resize(924, 552);
    setMinimumSize(835, 500);
    createFooter();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QWidget* panel2 = panel(this, "Panel2", 50);
    auto* top = new QHBoxLayout(panel2);
    Label25 = new QLabel(QStringLiteral("单据录入"), panel2);
    Label25->setObjectName(QStringLiteral("Label25"));
    QFont heading = Label25->font();
    heading.setPixelSize(19);
    heading.setBold(true);
    heading.setUnderline(true);
    Label25->setFont(heading);
    top->addWidget(Label25);
    top->addStretch();
    top->addWidget(label(QStringLiteral("开单日期："), panel2));
    top->addWidget(DateTimePicker1);
    top->addWidget(Label30);
    top->addWidget(Edit1);
    top->addWidget(label(QStringLiteral("开单人："), panel2));
    top->addWidget(EditOP);
    outer->addWidget(panel2);

    QWidget* panel6 = panel(this, "Panel6", 100);
    auto* head = new QGridLayout(panel6);
    head->setHorizontalSpacing(4);
    struct Cell { const char* caption; QWidget* field; QColor colour; };
    const QList<QList<Cell>> rows = {
        {{"学员姓名：", BoxCompany, Qt::red}, {"性别：", BoxXB, {}}, {"学员班级：", BoxXYBJ, {}}, {"联系人：", Edit7, {}}},
        {{"联系电话：", Edit8, {}}, {"地址：", Edit2, {}}, {"主管：", BoxZG, {}}, {"会计：", BoxKJ, {}}},
        {{"收款人：", BoxSKR, {}}, {"收款方式：", BoxSKFS, {}}, {"备注：", Edit9, {}}}};
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            head->addWidget(label(QString::fromUtf8(rows[r][c].caption), panel6, rows[r][c].colour), r, c * 2);
            head->addWidget(rows[r][c].field, r, c * 2 + 1);
            head->setColumnStretch(c * 2 + 1, 1);
        }
    }
    outer->addWidget(panel6);

    QWidget* goodsPanel = panel(this, "Panel_Goods");
    auto* goodsLayout = new QVBoxLayout(goodsPanel);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new QTableWidget(goodsPanel);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(9);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->setToolTip(QStringLiteral("单击右键可删除当前行数据"));
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->setTabKeyNavigation(true);
    m_delegate = new LineGridDelegate(StringGrid1);
    StringGrid1->setItemDelegate(m_delegate);
    goodsLayout->addWidget(StringGrid1, 1);

    QWidget* panel10 = panel(goodsPanel, "Panel10", 50);
    auto* totals = new QHBoxLayout(panel10);
    Edit6 = new QLineEdit(panel10);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit3 = new QLineEdit(QStringLiteral("0"), panel10);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    styleTotalField(Edit3);
    Edit5 = new QLineEdit(panel10);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    styleCapitalField(Edit5);
    totals->addWidget(label(QStringLiteral("项目条码："), panel10));
    totals->addWidget(Edit6, 1);
    totals->addWidget(label(QStringLiteral("总金额："), panel10, Qt::red));
    totals->addWidget(Edit3, 1);
    totals->addWidget(label(QStringLiteral("大写金额："), panel10));
    totals->addWidget(Edit5, 2);
    goodsLayout->addWidget(panel10);
    outer->addWidget(goodsPanel, 1);

    QWidget* panel8 = panel(this, "Panel8", 50);
    auto* bottom = new QHBoxLayout(panel8);
    bottom->addWidget(Label8);
    bottom->addWidget(BoxPrintStyle);
    BoxPrintStyle->setMinimumWidth(134);
    bottom->addWidget(SpeedButton1);
    bottom->addStretch();
    QWidget* panel9 = panel(panel8, "Panel9");
    auto* buttons = new QHBoxLayout(panel9);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(BitBtn4), static_cast<QWidget*>(BitBtn1),
                       static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BitBtn3)})
        buttons->addWidget(w);
    bottom->addWidget(panel9);
    outer->addWidget(panel8);

    BoxGoods = new PickerComboBox(StringGrid1->viewport());
    BoxGoods->setObjectName(QStringLiteral("BoxGoods"));
    BoxGoods->setToolTip(QStringLiteral("提示：可以直接输入编号、名称、助记码等进行模糊查询"));
    BoxGoods->hide();
    BoxUnit = gridBox(StringGrid1->viewport(), "BoxUnit");
    BoxRemark = gridBox(StringGrid1->viewport(), "BoxRemark");
    GoodsDB = new DropDownGrid({80, 100, 80, 40, 60}, this);
    GoodsDB->setObjectName(QStringLiteral("GoodsDB"));
    GoodsDB->resize(385, 120);
    CompanyDB->raise();

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction* n4 = PopupMenu2->addAction(QStringLiteral("清空当前行数据"));
    n4->setObjectName(QStringLiteral("N4"));
    connect(n4, &QAction::triggered, this, &TFrame_SS_Sale_ShowDetail1::N4Click);
    for (QWidget* w : {static_cast<QWidget*>(StringGrid1), static_cast<QWidget*>(BoxGoods),
                       static_cast<QWidget*>(BoxUnit), static_cast<QWidget*>(BoxRemark)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& at) { PopupMenu2->popup(w->mapToGlobal(at)); });
    }

    connect(StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_updating)
            cellEdited(item->row(), item->column());
    });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (!m_updating && row >= 0 && col >= 0)
            StringGrid1SelectCell(col, row + 1);
    });
    connect(m_delegate, &LineGridDelegate::enterPressed, this, &TFrame_SS_Sale_ShowDetail1::AdvanceCell);
    connect(BoxGoods, &PickerComboBox::textTyped, this, [this](const QString& text) {
        m_lines.setCell(CurRow, caption::Code, text);
        refreshLine(CurRow);
        placeGoodsList(ColumnOf(caption::Code), CurRow);
        GoodsDB->show();
        GoodsDB->raise();
        searchGoods();
    });
    connect(BoxGoods, &PickerComboBox::dropDownRequested, this, [this] {
        if (GoodsDB->isVisible()) {
            GoodsDB->hide();
        } else {
            searchGoods();
            placeGoodsList(ColumnOf(caption::Code), CurRow);
            GoodsDB->show();
            GoodsDB->raise();
        }
        focusAtEnd(BoxGoods);
    });
    connect(GoodsDB, &DropDownGrid::picked, this, &TFrame_SS_Sale_ShowDetail1::PickGoods);
    auto writeBox = [this](QComboBox* box, const QString& c) {
        auto write = [this, box, c] {
            m_lines.setCell(CurRow, c, box->currentText());
            refreshLine(CurRow);
        };
        connect(box->lineEdit(), &QLineEdit::textEdited, this, write);
        connect(box, &QComboBox::activated, this, write);
    };
    writeBox(BoxUnit, caption::Unit);
    writeBox(BoxRemark, caption::Remark);

    auto to = [this](QWidget* w) { return [this, w] { focusAtEnd(w); }; };
    onEnter(DateTimePicker1, to(Edit1));
    onEnter(Edit1, to(EditOP));
    onEnter(EditOP, to(BoxCompany));
    onEnter(BoxCompany, to(BoxXB));
    onEnter(BoxXB, to(BoxXYBJ));
    onEnter(BoxXYBJ, to(Edit7));
    onEnter(Edit7, to(Edit8));
    onEnter(Edit8, to(Edit2));
    onEnter(Edit2, to(BoxZG));
    onEnter(BoxZG, to(BoxKJ));
    onEnter(BoxKJ, to(BoxSKR));
    onEnter(BoxSKR, to(BoxSKFS));
    onEnter(BoxSKFS, to(Edit9));
    onEnter(Edit9, [this] {
        StringGrid1->setCurrentCell(CurRow - 1, 1);
        StringGrid1->setFocus();
        focusAtEnd(BoxGoods);
    });
    onEnter(Edit3, to(Edit5));
    onEnter(Edit5, [this] { (BitBtn1->isEnabled() ? BitBtn1 : BitBtn2)->setFocus(); });
    onEnter(Edit6, [this] { Edit6Enter(); });
    onEnter(BoxUnit, [this] { AdvanceCell(); });
    onEnter(BoxRemark, [this] { AdvanceCell(); });
    onEnter(StringGrid1, [this] {
        if (GoodsDB->isVisible())
            PickGoods();
        else
            AdvanceCell();
    });

    // The header, the grid with the boxes laid over its cells, the fields under the grid,
    // the buttons.
    QWidget* const tabOrder[] = {Edit9, StringGrid1, BoxGoods, BoxUnit, BoxRemark, Edit6, Edit3, Edit5,
                                 BoxPrintStyle, SpeedButton1, CheckBox1, BitBtn4, BitBtn1, BitBtn2, BitBtn3};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    m_layout = BuiltInGridLayout();
}

QString TFrame_SS_Sale_ShowDetail1::captionAt(int col) const
{
    return col >= 0 && col < int(m_layout.size()) ? m_layout[size_t(col)].defaultCaption : QString();
}

int TFrame_SS_Sale_ShowDetail1::ColumnOf(const QString& defaultCaption) const
{
    for (size_t i = 0; i < m_layout.size(); ++i)
        if (m_layout[i].defaultCaption == defaultCaption)
            return int(i);
    return -1;
}

QString TFrame_SS_Sale_ShowDetail1::shownCaption(const QString& defaultCaption) const
{
    const int col = ColumnOf(defaultCaption);
    return col < 0 ? defaultCaption : m_layout[size_t(col)].caption;
}

void TFrame_SS_Sale_ShowDetail1::resetLines()
{
    m_layout = ReadGridLayout(connection());
    CurRow = 1;
    CurCol = 1;
    BoxGoods->hide();
    BoxUnit->hide();
    BoxRemark->hide();
    GoodsDB->hide();
    m_lines.reset(EntryLineCount());
    QStringList captions;
    for (const GridColumn& c : m_layout)
        captions << c.caption;
    StringGrid1->setHorizontalHeaderLabels(captions);
    for (int i = 0; i < int(m_layout.size()); ++i) {
        StringGrid1->setColumnHidden(i, !m_layout[size_t(i)].visible());
        if (m_layout[size_t(i)].visible())
            StringGrid1->setColumnWidth(i, m_layout[size_t(i)].width);
    }
    refreshAll();
}

void TFrame_SS_Sale_ShowDetail1::refreshLine(int line)
{
    if (line < 1 || line > StringGrid1->rowCount())
        return;
    const bool was = m_updating;
    m_updating = true;
    const int codeCol = ColumnOf(caption::Code), unitCol = ColumnOf(caption::Unit), remarkCol = ColumnOf(caption::Remark);
    for (int col = 0; col < StringGrid1->columnCount(); ++col) {
        QTableWidgetItem* item = StringGrid1->item(line - 1, col);
        if (!item) {
            item = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // The boxes laid over these cells edit them.
            if (col != 0 && col != codeCol && col != unitCol && col != remarkCol)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (col == 0) {
                item->setTextAlignment(Qt::AlignCenter);
                item->setBackground(palette().button());
            }
            StringGrid1->setItem(line - 1, col, item);
        }
        const QString text = col == 0 ? QString::number(line) : m_lines.cell(line, captionAt(col));
        if (item->text() != text)
            item->setText(text);
    }
    m_updating = was;
}

void TFrame_SS_Sale_ShowDetail1::refreshAll()
{
    const bool was = m_updating;
    m_updating = true;
    StringGrid1->clearContents();
    StringGrid1->setRowCount(m_lines.lineCount());
    for (int line = 1; line <= m_lines.lineCount(); ++line)
        refreshLine(line);
    m_updating = was;
    showTotals();
}

void TFrame_SS_Sale_ShowDetail1::showTotals()
{
    Edit3->setText(m_lines.totalText());
    Edit5->setText(m_lines.capitalText());
}

void TFrame_SS_Sale_ShowDetail1::cellEdited(int row, int col)
{
    const int line = row + 1;
    const QString c = captionAt(col);
    QTableWidgetItem* item = StringGrid1->item(row, col);
    if (c.isEmpty() || c == caption::Number || !item)
        return;
    m_lines.setCell(line, c, item->text());
    m_lines.RecalcLine(c, line);
    refreshLine(line);
    showTotals();
}

void TFrame_SS_Sale_ShowDetail1::placeBox(QWidget* box, int col, int line)
{
    const QRect r = StringGrid1->visualRect(StringGrid1->model()->index(line - 1, col));
    box->setGeometry(r.x(), r.y(), r.width() + 1, r.height());
    box->show();
    box->raise();
    focusAtEnd(box);
}

void TFrame_SS_Sale_ShowDetail1::placeGoodsList(int col, int line)
{
    const QRect r = StringGrid1->visualRect(StringGrid1->model()->index(line - 1, col));
    const QPoint at = StringGrid1->viewport()->mapTo(this, r.topLeft());
    const bool above = StringGrid1->viewport()->height() - r.top() <= 120;
    GoodsDB->move(at.x(), above ? at.y() - 120 : at.y() + 22);
}

QComboBox* TFrame_SS_Sale_ShowDetail1::boxOf(const QString& defaultCaption) const
{
    if (defaultCaption == caption::Code)
        return BoxGoods;
    if (defaultCaption == caption::Unit)
        return BoxUnit;
    if (defaultCaption == caption::Remark)
        return BoxRemark;
    return nullptr;
}

void TFrame_SS_Sale_ShowDetail1::StringGrid1SelectCell(int col, int line)
{
    CurCol = col;
    CurRow = line;
    const QString c = captionAt(col);
    QComboBox* const cellBox = boxOf(c);
    if (cellBox) {
        placeBox(cellBox, col, line);
        cellBox->setEditText(m_lines.cell(line, c));
    }
    if (cellBox == BoxGoods)
        placeGoodsList(col, line);
    for (QComboBox* box : {static_cast<QComboBox*>(BoxGoods), BoxUnit, BoxRemark}) {
        if (box == cellBox)
            continue;
        // A hidden box that held the keyboard would pass it on to a cell of its own choice.
        if (box->hasFocus())
            StringGrid1->setFocus();
        box->hide();
    }
    m_lines.RecalcLine(c, line);
    refreshLine(line);
    showTotals();
}

void TFrame_SS_Sale_ShowDetail1::GoToCell(int col, int line)
{
    if (col < 0 || line < 1 || line > StringGrid1->rowCount())
        return;
    if (StringGrid1->currentRow() == line - 1 && StringGrid1->currentColumn() == col)
        StringGrid1SelectCell(col, line);
    else
        StringGrid1->setCurrentCell(line - 1, col);
    enterCurrentCell();
}

void TFrame_SS_Sale_ShowDetail1::enterCurrentCell()
{
    if (QComboBox* box = boxOf(captionAt(CurCol))) {
        focusAtEnd(box);
    } else {
        StringGrid1->setFocus();
        QTableWidgetItem* item = StringGrid1->item(CurRow - 1, CurCol);
        if (item && (item->flags() & Qt::ItemIsEditable))
            StringGrid1->editItem(item);
    }
}

void TFrame_SS_Sale_ShowDetail1::handOverEditor()
{
    if (QWidget* editor = StringGrid1->indexWidget(StringGrid1->currentIndex()))
        m_delegate->handOver(editor);
}

std::optional<std::pair<int, int>> TFrame_SS_Sale_ShowDetail1::tabCell(bool backward) const
{
    const int step = backward ? -1 : 1, lastCol = StringGrid1->columnCount() - 1;
    int col = CurCol, line = CurRow;
    for (;;) {
        col += step;
        if (col < 1 || col > lastCol) { // past the line's end: the other end of the next line
            line += step;
            if (line < 1 || line > StringGrid1->rowCount())
                return std::nullopt;
            col = backward ? lastCol : 1;
        }
        if (!StringGrid1->isColumnHidden(col))
            return std::pair{col, line};
    }
}

void TFrame_SS_Sale_ShowDetail1::leaveGrid(bool backward)
{
    if (QWidget* next = controlBeside(StringGrid1, this, !backward))
        next->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool TFrame_SS_Sale_ShowDetail1::gridTabKey(const QKeyEvent& key)
{
    if ((key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) || (key.modifiers() & Qt::AltModifier))
        return false;
    const bool backward = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
    handOverEditor();
    const std::optional<std::pair<int, int>> to =
        key.modifiers() & Qt::ControlModifier ? std::nullopt : tabCell(backward);
    if (to)
        GoToCell(to->first, to->second);
    else
        leaveGrid(backward);
    return true;
}

void TFrame_SS_Sale_ShowDetail1::AdvanceCell()
{
    const int last = m_lines.lineCount();
    const int lastCol = StringGrid1->columnCount() - 1;
    const int line = CurRow;
    auto nextLine = [&] {
        if (line < last)
            StringGrid1->setCurrentCell(line, 1);
    };
    if (CurCol >= lastCol) {
        nextLine();
    } else {
        for (int c = CurCol;; ++c) {
            if (c >= lastCol) {
                nextLine();
                break;
            }
            if (m_layout[size_t(c + 1)].visible()) {
                StringGrid1->setCurrentCell(line - 1, c + 1);
                enterCurrentCell();
                break;
            }
        }
    }
    const QString now = captionAt(CurCol);
    if (now == caption::Unit)
        focusAtEnd(BoxUnit);
    else if (now == caption::Remark)
        focusAtEnd(BoxRemark);
}

void TFrame_SS_Sale_ShowDetail1::searchGoods()
{
    m_goods = FindGoods(connection(), BoxGoods->currentText());
    QList<QStringList> rows;
    for (const GoodsPick& g : m_goods)
        rows << g.listCells();
    GoodsDB->setRows(std::move(rows));
}

void TFrame_SS_Sale_ShowDetail1::fillFromGoods(int line, const GoodsPick& g)
{
    m_lines.setCell(line, caption::Code, g.code);
    m_lines.setCell(line, caption::Name, g.name);
    m_lines.setCell(line, caption::GoodsModal, g.goodsModal);
    m_lines.setCell(line, caption::Unit, g.unit);
    m_lines.setCell(line, caption::Price, g.price);
    m_lines.SetDefaultQuantity(line);
}

void TFrame_SS_Sale_ShowDetail1::PickGoods()
{
    const int row = GoodsDB->currentRowIndex();
    if (row < 0 || row >= int(m_goods.size())) {
        m_lines.setCell(CurRow, caption::Price, QStringLiteral("0"));
        m_lines.SetDefaultQuantity(CurRow);
    } else {
        fillFromGoods(CurRow, m_goods[size_t(row)]);
        BoxGoods->setEditText(m_goods[size_t(row)].code);
    }
    m_lines.RecalcLine(caption::Amount, CurRow);
    refreshLine(CurRow);
    showTotals();
    GoodsDB->hide();
    AdvanceCell();
}

void TFrame_SS_Sale_ShowDetail1::leaveGoodsBox()
{
    if (m_lines.cell(CurRow, caption::Code).isEmpty())
        return;
    if (m_lines.cell(CurRow, caption::Price).isEmpty())
        m_lines.setCell(CurRow, caption::Price, QStringLiteral("0"));
    if (m_lines.cell(CurRow, caption::Qty).isEmpty())
        m_lines.SetDefaultQuantity(CurRow);
    m_lines.RecalcLine(caption::Amount, CurRow);
    refreshLine(CurRow);
    showTotals();
}

void TFrame_SS_Sale_ShowDetail1::N4Click()
{
    BoxGoods->setEditText(QString());
    BoxUnit->setEditText(QString());
    BoxRemark->setEditText(QString());
    m_lines.clearLine(CurRow);
    refreshLine(CurRow);
    showTotals();
}

void TFrame_SS_Sale_ShowDetail1::Edit6Enter()
{
    const QString code = Edit6->text();
    if (code.isEmpty()) {
        // Nothing scanned: Enter goes on to the total, so the receipt is finished by Enter.
        focusAtEnd(Edit3);
        return;
    }
    if (const std::optional<GoodsPick> g = GoodsByBarcode(connection(), code)) {
        fillFromGoods(CurRow, *g);
        m_lines.RecalcLine(caption::Amount, CurRow);
        refreshLine(CurRow);
        showTotals();
        if (CurRow < m_lines.lineCount())
            ++CurRow;
        StringGrid1SelectCell(1, CurRow);
    } else {
        ShowInfoBox(QStringLiteral("该条码的项目不存在，请在项目目录增加！"));
    }
    Edit6->clear();
    Edit6->setFocus();
}

void TFrame_SS_Sale_ShowDetail1::showLines(const std::vector<ReceiptLine>& lines)
{
    // A receipt with more lines than the grid keeps them all: the grid grows for it.
    m_lines.load(lines, EntryLineCount());
    refreshAll();
    const bool was = m_updating;
    m_updating = true;
    StringGrid1->setCurrentCell(0, 1);
    m_updating = was;
    StringGrid1SelectCell(1, 1);
}

void TFrame_SS_Sale_ShowDetail1::newReceiptPart()
{
    Label25->setText(QStringLiteral("单据录入"));
    Edit6->clear();
    showLines({});
}

void TFrame_SS_Sale_ShowDetail1::loadReceiptPart(const StoredReceipt& stored)
{
    showLines(stored.draft.lines);
}

void TFrame_SS_Sale_ShowDetail1::copyReceiptPart(const StoredReceipt& stored)
{
    showLines(stored.draft.lines);
}

void TFrame_SS_Sale_ShowDetail1::studentPicked()
{
    if (!State().SimpleReceiptMode) {
        const std::vector<GoodsPick> fixed = FixedGoods(connection(), m_lines.lineCount());
        for (size_t k = 0; k < fixed.size(); ++k) {
            const int line = int(k) + 1;
            fillFromGoods(line, fixed[k]);
            m_lines.RecalcLine(caption::Amount, line);
            refreshLine(line);
        }
        showTotals();
        if (CurRow >= 1)
            BoxGoods->setEditText(m_lines.cell(CurRow, caption::Code));
        GoodsDB->hide();
    }
    focusAtEnd(BoxZG);
}

void TFrame_SS_Sale_ShowDetail1::fillDraft(ReceiptDraft& draft) const
{
    draft.kind = ReceiptDraft::Kind::Itemised;
    draft.lines.clear();
    for (int line = 1; line <= m_lines.lineCount(); ++line)
        draft.lines.push_back(m_lines.line(line));
    draft.header.total = m_lines.totalText();
}

void TFrame_SS_Sale_ShowDetail1::focusProblem(const ReceiptProblem& problem)
{
    switch (problem.field) {
    case ReceiptProblem::Field::BillCode: focusAtEnd(Edit1); break;
    case ReceiptProblem::Field::Company: focusAtEnd(BoxCompany); break;
    case ReceiptProblem::Field::LineCell: GoToCell(ColumnOf(problem.caption), problem.line); break;
    default: break;
    }
}

void TFrame_SS_Sale_ShowDetail1::listsLoaded(const EntryLists& lists)
{
    for (auto [box, items] : {std::pair{BoxUnit, &lists.units}, std::pair{BoxRemark, &lists.remarks}}) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(*items);
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

void TFrame_SS_Sale_ShowDetail1::showModificationSet()
{
    ReceiptFrameBase::showModificationSet();
    Label25->setText(QStringLiteral("修改单据"));
}

DropDownGrid* TFrame_SS_Sale_ShowDetail1::openListOf(QObject* keyTarget) const
{
    if ((keyTarget == BoxGoods || keyTarget == BoxGoods->lineEdit()) && GoodsDB->isVisible())
        return GoodsDB;
    return ReceiptFrameBase::openListOf(keyTarget);
}

void TFrame_SS_Sale_ShowDetail1::mousePressedSomewhere(QWidget* target)
{
    ReceiptFrameBase::mousePressedSomewhere(target);
    closeDropDownOnClick(target, GoodsDB, BoxGoods);
}

bool TFrame_SS_Sale_ShowDetail1::eventFilter(QObject* watched, QEvent* event)
{
    const auto insideGrid = [this, watched] {
        return watched == StringGrid1
            || (watched->isWidgetType() && StringGrid1->isAncestorOf(static_cast<QWidget*>(watched)));
    };
    if (event->type() == QEvent::KeyPress && insideGrid() && gridTabKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == StringGrid1 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            enterCurrentCell();
    }
    const bool inGoods = watched == BoxGoods || watched == BoxGoods->lineEdit();
    if (inGoods && event->type() == QEvent::FocusOut)
        leaveGoodsBox();
    if (inGoods && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (GoodsDB->isVisible() && (key == Qt::Key_Down || key == Qt::Key_Up)) {
            GoodsDB->moveBy(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (GoodsDB->isVisible())
                PickGoods();
            else
                AdvanceCell();
            return true;
        }
    }
    return ReceiptFrameBase::eventFilter(watched, event);
}
