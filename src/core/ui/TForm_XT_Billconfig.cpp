/*
 * Edits the system settings in a two-tab dialog: a grid of named options with their values, and a
 * grid of document numbering rules. At the first show, FormShow loads both lists from the shared
 * connection into m_options and m_rules, draws them, and only then opens a transaction on that
 * connection. Each accepted edit, double-click toggle or ellipsis entry is posted to the database
 * at once inside that transaction, and its row is redrawn from the stored list. The save button
 * flushes any open cell editor and commits; done rolls back and drops the transaction, and any
 * post made without an active transaction is skipped.
 */
#include "TForm_XT_Billconfig.h"

#include "core/ShareDM.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Prompter.h"
#include "ui/InfoBox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shown in the two yes/no rule columns when the flag is set; an unset flag shows an empty cell.
const QString Tick = QStringLiteral("√");

// The cell editors: pick lists that also take typed text, width-limited texts, and the
// value cell with its ellipsis button.
class SettingsDelegate : public QStyledItemDelegate
{
public:
    // Per-column editor setup; a column never passed to setColumn gets a default Column, so it
    // uses the plain line editor with no length limit and no button.
    struct Column
    {
        QStringList pickList;
        // 0 means no limit; any positive value caps what can be typed into either editor kind.
        int maxLength = 0;
        // Adds the trailing "…" action that calls the callback given to the constructor.
        bool ellipsis = false;
    };

    SettingsDelegate(QTableWidget* grid, std::function<void(int)> ellipsis)
        : QStyledItemDelegate(grid), m_ellipsis(std::move(ellipsis)) {}

    void setColumn(int column, const Column& c) { m_columns[column] = c; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Picks the editor kind from the column: a pick list gives an editable combo box, and
        // anything else falls back to the base line editor.
        const Column c = m_columns.value(index.column());
        if (!c.pickList.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("PickList"));
            box->setEditable(true);
            // NoInsert keeps typed text out of the list, so the list stays fixed while free text
            // is still accepted.
            box->setInsertPolicy(QComboBox::NoInsert);
            box->addItems(c.pickList);
            if (c.maxLength > 0)
                box->lineEdit()->setMaxLength(c.maxLength);
            return box;
        }
        auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (edit && c.maxLength > 0)
            edit->setMaxLength(c.maxLength);
        if (edit && c.ellipsis) {
            QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
            more->setObjectName(QStringLiteral("EllipsisButton"));
            more->setText(QStringLiteral("…"));
            more->setToolTip(QStringLiteral("输入值"));
            // The row is copied when the editor is created, so the action always reports the row
            // whose cell opened it; the callback is copied as well, and the edit is the connection
            // context, so the link goes away with the editor.
            const int row = index.row();
            auto ellipsis = m_ellipsis;
            QObject::connect(more, &QAction::triggered, edit, [ellipsis, row] { ellipsis(row); });
        }
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Sets the text directly, rather than picking an index, so a stored value that is not
            // in the pick list still appears as it is.
            box->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Stores the typed text, not the selected item, so free text reaches the model and,
            // through itemChanged, the post handlers.
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QHash<int, Column> m_columns;
    std::function<void(int)> m_ellipsis;
};

// Builds a grid with a centred header, single selection and 22-pixel rows; a width of 0 keeps that
// column's default width.
QTableWidget* makeGrid(const char* name, const QStringList& titles, const QList<int>& widths)
{
    auto* grid = new QTableWidget(0, int(titles.size()));
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->verticalHeader()->setDefaultSectionSize(22);
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, QColor(0, 255, 255));
    // The selected cell is drawn in cyan with the ordinary text colour.
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    grid->setPalette(p);
    for (int i = 0; i < widths.size(); ++i)
        if (widths.at(i) > 0)
            grid->setColumnWidth(i, widths.at(i));
    return grid;
}

// Leaving out ItemIsEditable makes a cell read-only to every edit trigger; flag cells are toggled
// by double-click handlers instead.
QTableWidgetItem* cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

} // namespace

TForm_XT_Billconfig::TForm_XT_Billconfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm_XT_Billconfig"));
    setWindowTitle(QStringLiteral("系统设置"));
    setMinimumSize(835, 500);
    resize(835, 500);

    DBGridEh2 = makeGrid("DBGridEh2", {QStringLiteral("功能名称"), QStringLiteral("值"), QStringLiteral("说明")},
                         {245, 200, 330});
    // A double-click toggles a yes/no value; typing, F2 or a click on the selected cell edits.
    DBGridEh2->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    // Only the value column has the ellipsis button; its click goes to ValueEllipsisClick with the
    // row of the open editor.
    auto* optionEditors = new SettingsDelegate(DBGridEh2, [this](int row) { ValueEllipsisClick(row); });
    optionEditors->setColumn(OptionValue, {{}, 255, true});
    DBGridEh2->setItemDelegate(optionEditors);

    DBGridEh6 = makeGrid("DBGridEh6",
                         {QStringLiteral("单据类型"), QStringLiteral("单据代号"), QStringLiteral("编号方式"),
                          QStringLiteral("分隔符"), QStringLiteral("起始编号"), QStringLiteral("当日日期连续流水"),
                          QStringLiteral("日期包含分隔符"), QStringLiteral("例子")},
                         {100, 0, 120, 60, 100, 0, 100, 125});
    // This grid has no ellipsis callback, which is fine because none of its columns sets ellipsis.
    auto* ruleEditors = new SettingsDelegate(DBGridEh6, {});
    ruleEditors->setColumn(RuleMark, {{}, NumberingMarkWidth, false});
    ruleEditors->setColumn(RuleCodeType, {NumberingCodeTypes, 6, false});
    ruleEditors->setColumn(RuleSeparator, {NumberingSeparators, NumberingSeparatorWidth, false});
    ruleEditors->setColumn(RuleStartNo, {NumberingStartNumbers, 8, false});
    DBGridEh6->setItemDelegate(ruleEditors);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* tab1 = new QWidget;
    tab1->setObjectName(QStringLiteral("TabSheet1"));
    (new QVBoxLayout(tab1))->addWidget(DBGridEh2);
    auto* tab2 = new QWidget;
    tab2->setObjectName(QStringLiteral("TabSheet2"));
    (new QVBoxLayout(tab2))->addWidget(DBGridEh6);
    PageControl1->addTab(tab1, QStringLiteral("功能配置"));
    PageControl1->addTab(tab2, QStringLiteral("编号配置"));

    BitBtn4 = new QPushButton(QStringLiteral("保存(&S)"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (QPushButton* b : {BitBtn4, BitBtn1}) {
        b->setFixedSize(100, 30);
        b->setAutoDefault(false);
    }
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(45);
    auto* buttons = new QHBoxLayout(panel);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(panel);

    connect(BitBtn4, &QPushButton::clicked, this, &TForm_XT_Billconfig::BitBtn4Click);
    // Cancel goes through reject and so through done, which rolls back.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh2, &QTableWidget::cellDoubleClicked, this, &TForm_XT_Billconfig::DBGridEh2DblClick);
    connect(DBGridEh6, &QTableWidget::cellDoubleClicked, this, &TForm_XT_Billconfig::DBGridEh6DblClick);
    connect(DBGridEh2, &QTableWidget::itemChanged, this, &TForm_XT_Billconfig::optionItemChanged);
    connect(DBGridEh6, &QTableWidget::itemChanged, this, &TForm_XT_Billconfig::ruleItemChanged);
}

TForm_XT_Billconfig::~TForm_XT_Billconfig() = default;

bool TForm_XT_Billconfig::holdsTransaction() const
{
    // False before the first show, after done has reset it, and whenever the transaction is no
    // longer active; every post and the commit check this first.
    return m_transaction && m_transaction->isActive();
}

void TForm_XT_Billconfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_XT_Billconfig::FormShow()
{
    // The rows are read before the transaction is opened, and the transaction is created only
    // once, because FormShow runs just at the first show.
    db::Connection& c = ShareDM1->ShareConn;
    m_options = LoadOptionRows(c);
    m_rules = LoadNumberingRules(c);
    fillOptions();
    fillRules();
    m_transaction = std::make_unique<db::Transaction>(c);
    PageControl1->setCurrentIndex(0);
}

void TForm_XT_Billconfig::fillOptions()
{
    // Blocks itemChanged while the rows are drawn; without it, every loaded value would be posted
    // straight back.
    const QSignalBlocker block(DBGridEh2);
    DBGridEh2->setRowCount(int(m_options.size()));
    for (int row = 0; row < m_options.size(); ++row)
        showOptionRow(row);
}

void TForm_XT_Billconfig::showOptionRow(int row)
{
    // Also blocked here because this is called from inside the itemChanged handlers after a post;
    // replacing the items would otherwise fire those handlers again.
    const QSignalBlocker block(DBGridEh2);
    const OptionRow& o = m_options.at(row);
    DBGridEh2->setItem(row, OptionName, cell(o.name, false));
    DBGridEh2->setItem(row, OptionValue, cell(o.value, true));
    DBGridEh2->setItem(row, OptionRemark, cell(o.remark, false));
    tintRow(DBGridEh2, row, {OptionValue});
}

void TForm_XT_Billconfig::fillRules()
{
    const QSignalBlocker block(DBGridEh6);
    DBGridEh6->setRowCount(int(m_rules.size()));
    for (int row = 0; row < m_rules.size(); ++row)
        showRuleRow(row);
}

void TForm_XT_Billconfig::showRuleRow(int row)
{
    const QSignalBlocker block(DBGridEh6);
    const NumberingRule& r = m_rules.at(row);
    DBGridEh6->setItem(row, RuleType, cell(r.billType, false));
    DBGridEh6->setItem(row, RuleMark, cell(r.billMark, true));
    DBGridEh6->setItem(row, RuleCodeType, cell(r.codeType, true));
    DBGridEh6->setItem(row, RuleSeparator, cell(r.separator, true));
    DBGridEh6->setItem(row, RuleStartNo, cell(r.startNo, true));
    DBGridEh6->setItem(row, RulePerDay, cell(r.perDaySequence ? Tick : QString(), false));
    DBGridEh6->setItem(row, RuleDateSeparator, cell(r.dateSeparator ? Tick : QString(), false));
    DBGridEh6->setItem(row, RuleExample, cell(r.example, false));
    DBGridEh6->item(row, RulePerDay)->setTextAlignment(Qt::AlignCenter);
    DBGridEh6->item(row, RuleDateSeparator)->setTextAlignment(Qt::AlignCenter);
    tintRow(DBGridEh6, row, {RuleMark, RuleCodeType, RuleSeparator, RuleStartNo, RulePerDay, RuleDateSeparator});
}

void TForm_XT_Billconfig::tintRow(QTableWidget* grid, int row, const QList<int>& editableColumns)
{
    // Read-only columns in the button face; on every second row the editable ones in the
    // tooltip colour.
    const QPalette& p = grid->palette();
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem* item = grid->item(row, c);
        if (!item)
            continue;
        // Example: on row 3 an editable cell gets the tooltip colour, while on row 2 it keeps the
        // grid's default background.
        if (!editableColumns.contains(c))
            item->setBackground(p.color(QPalette::Button));
        else if (row % 2 == 1)
            item->setBackground(p.color(QPalette::ToolTipBase));
    }
}

void TForm_XT_Billconfig::postOptionValue(int row, const QString& typed)
{
    // An out-of-range row or a missing transaction drops the typed text; nothing is redrawn.
    if (row < 0 || row >= m_options.size() || !holdsTransaction())
        return;
    try {
        // m_options changes only when the post returns; if it throws, the old value is kept and
        // the redraw below puts it back over the rejected text.
        m_options[row].value = PostOptionValue(ShareDM1->ShareConn, m_options.at(row), typed);
    } catch (const std::exception& e) {
        ShowExceptionBox(QString::fromUtf8(e.what()));
    }
    showOptionRow(row);
}

void TForm_XT_Billconfig::optionItemChanged(QTableWidgetItem* item)
{
    // Only the value column is editable, so changes in other columns are ignored.
    if (item->column() == OptionValue)
        postOptionValue(item->row(), item->text());
}

void TForm_XT_Billconfig::DBGridEh2DblClick(int row, int column)
{
    // Double-click posts only on yes/no rows, because the grid's edit triggers leave out
    // double-click; other rows are edited by typing, F2 or the ellipsis button.
    if (column != OptionValue || row < 0 || row >= m_options.size() || !m_options.at(row).isYesNo())
        return;
    postOptionValue(row, ToggledYesNoValue(m_options.at(row).value));
    // The redraw replaced the row's items, so the clicked cell is selected again.
    DBGridEh2->setCurrentCell(row, column, QItemSelectionModel::ClearAndSelect);
}

void TForm_XT_Billconfig::ValueEllipsisClick(int row)
{
    if (row < 0 || row >= m_options.size())
        return;
    const std::optional<QString> answer = sys::prompter().inputText(QStringLiteral("输入值"), QStringLiteral("值："), QString());
    if (!answer)
        return;
    const QString value = answer->trimmed();
    // Cancelling the prompt or entering only blanks leaves the value unchanged.
    if (value.isEmpty())
        return;
    // The button lives in the open editor, so its text is normally replaced here and posted when
    // the editor commits; the value is posted directly only when no editor is open.
    if (QWidget* editor = DBGridEh2->indexWidget(DBGridEh2->model()->index(row, OptionValue))) {
        // The answer replaces what the open editor holds.
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(value);
        return;
    }
    postOptionValue(row, value);
}

void TForm_XT_Billconfig::postRule(int row)
{
    if (row < 0 || row >= m_rules.size() || !holdsTransaction())
        return;
    try {
        // The rule is posted with today's date, together with all its fields as they stand in
        // m_rules.
        PostNumberingRule(ShareDM1->ShareConn, m_rules[row], sys::today());
    } catch (const std::exception& e) {
        ShowExceptionBox(QString::fromUtf8(e.what()));
    }
    // Redraws from m_rules; on failure the row still shows the fields changed by the caller, since
    // they were set before the post.
    showRuleRow(row);
}

void TForm_XT_Billconfig::postRuleCell(int row, int column, const QString& typed)
{
    if (row < 0 || row >= m_rules.size())
        return;
    NumberingRule& r = m_rules[row];
    // Only the four typed columns post; the type, example and flag columns return without writing.
    switch (column) {
    case RuleMark:
        r.billMark = typed;
        break;
    case RuleCodeType:
        r.codeType = typed;
        break;
    case RuleSeparator:
        r.separator = typed;
        break;
    case RuleStartNo:
        r.startNo = typed;
        break;
    default:
        return;
    }
    postRule(row);
}

void TForm_XT_Billconfig::ruleItemChanged(QTableWidgetItem* item)
{
    postRuleCell(item->row(), item->column(), item->text());
}

void TForm_XT_Billconfig::DBGridEh6DblClick(int row, int column)
{
    if (row < 0 || row >= m_rules.size())
        return;
    // The flag cells are read-only, so double-click is the only way to change them; each
    // double-click flips the flag and posts the whole rule.
    if (column == RulePerDay)
        m_rules[row].perDaySequence = !m_rules.at(row).perDaySequence;
    else if (column == RuleDateSeparator)
        m_rules[row].dateSeparator = !m_rules.at(row).dateSeparator;
    else
        return;
    postRule(row);
}

void TForm_XT_Billconfig::postOpenEditors()
{
    // Runs before the commit so that a cell still being edited is posted through itemChanged and
    // included.
    for (QTableWidget* grid : {DBGridEh2, DBGridEh6}) {
        if (QWidget* editor = grid->indexWidget(grid->currentIndex())) {
            // Handing the editor's value over is what leaving the cell does.
            QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
}

void TForm_XT_Billconfig::BitBtn4Click()
{
    postOpenEditors();
    if (!holdsTransaction())
        return;
    try {
        // If the commit throws, the error is shown and the dialog stays open with its transaction
        // object unchanged.
        m_transaction->commit();
    } catch (const std::exception& e) {
        ShowExceptionBox(QString::fromUtf8(e.what()));
        return;
    }
    // Saved is set only after a commit that did not throw.
    Saved = true;
    accept();
}

void TForm_XT_Billconfig::done(int result)
{
    // Whatever closes the dialog without saving throws every posted change away.
    if (m_transaction) {
        m_transaction->rollback();
        // Dropping the transaction makes holdsTransaction false, so any later post or save does
        // nothing.
        m_transaction.reset();
    }
    QDialog::done(result);
}
