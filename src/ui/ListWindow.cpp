#include "ListWindow.h"

#include "ListViewExport.h"
#include "TForm_Importprocess.h"
#include "TForm_XT_MyHint.h"
#include "platform/text/NumberText.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace {

const int HiddenRole = Qt::UserRole + 1;
const QColor Aqua(0, 255, 255);
const QColor FlagRed(255, 0, 0);
const QColor MoneyGreen(192, 220, 192);

// Sorting asks the window, so the one direction flag and the column's kind decide.
class ListItem : public QTreeWidgetItem
{
public:
    ListItem(const ListWindow* window, const QStringList& cells) : QTreeWidgetItem(cells), m_window(window) {}
    bool operator<(const QTreeWidgetItem& other) const override { return m_window->compareRows(this, &other) < 0; }

private:
    const ListWindow* m_window;
};

int compareText(const QString& a, const QString& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int CompareListTexts(const QString& a, const QString& b, bool asText)
{
    if (asText)
        return -compareText(a, b);
    const double x = text::parseNumber(a).value_or(0);
    const double y = text::parseNumber(b).value_or(0);
    const double r = std::trunc((x - y) * 10000);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

ListWindow::ListWindow(const Options& options, QWidget* parent) : QWidget(parent), m_options(options)
{
    setWindowTitle(options.caption);
    setMinimumSize(options.minimumSize);
    SortToggle = options.sortToggle;

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setAlternatingRowColors(true);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    QPalette p = ListView1->palette();
    p.setColor(QPalette::AlternateBase, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Highlight, Aqua);
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    ListView1->setPalette(p);
    ListView1->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto fixed = [this](const QString& text, const char* name, auto run) {
        QAction* a = PopupMenu1->addAction(text, this, run);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_firstFixedAction = fixed(QStringLiteral("刷新"), "ActionRefresh", [this] { Reload(); });
    m_firstFixedAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_firstFixedAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_firstFixedAction);
    if (options.checkBoxes) {
        PopupMenu1->addSeparator();
        fixed(QStringLiteral("全选"), "ActionCheckAll", [this] { CheckAll(); });
        fixed(QStringLiteral("全清"), "ActionClearAll", [this] { ClearAll(); });
        fixed(QStringLiteral("反选"), "ActionInvertAll", [this] { InvertAll(); });
    }
    PopupMenu1->addSeparator();
    fixed(QStringLiteral("导出Excel"), "ActionExport", [this] { ExportExcel(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListView1, 1);
    if (options.statusBar) {
        StatusBar1 = new QStatusBar(this);
        StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
        StatusBar1->setSizeGripEnabled(false);
        auto panel = [this] {
            auto* l = new QLabel(StatusBar1);
            l->setFixedWidth(105);
            StatusBar1->addWidget(l);
            return l;
        };
        m_total = panel();
        m_current = panel();
        if (options.checkBoxes)
            m_checked = panel();
        layout->addWidget(StatusBar1);
    }

    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &ListWindow::ListView1ColumnClick);
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { itemChanged(item); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &ListWindow::selectionChanged);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { rowActivated(item); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    updatePanels(true);
}

void ListWindow::setColumns(const std::vector<ListColumn>& columns)
{
    ListView1->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const auto& c : columns)
        captions << c.caption;
    ListView1->setHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i) {
        ListView1->setColumnWidth(i, columns[size_t(i)].width);
        ListView1->headerItem()->setTextAlignment(i, columns[size_t(i)].alignment | Qt::AlignVCenter);
        ListView1->setColumnHidden(i, columns[size_t(i)].width <= 0);
    }
}

void ListWindow::Reload()
{
    std::optional<WaitHint> wait;
    if (m_options.waitWindow)
        wait.emplace();
    std::vector<ListRow> rows = loadRows(); // a failure rises before the list is touched
    m_filling = true;
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(int(rows.size()));
    const int columns = ListView1->columnCount();
    for (ListRow& row : rows) {
        auto* item = new ListItem(this, row.cells);
        item->setData(0, HiddenRole, row.hidden);
        for (int c = 0; c < columns; ++c)
            item->setTextAlignment(c, Qt::Alignment(ListView1->headerItem()->textAlignment(c)));
        if (m_options.checkBoxes)
            item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    ListView1->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        tint(item);
    CheckedCount = 0;
    CurrentRow = 0;
    CurrentId = 0;
    m_filling = false;
    if (!items.isEmpty())
        ListView1->setCurrentItem(items.first());
    ListView1->setUpdatesEnabled(true);
    updatePanels(true);
}

void ListWindow::ListView1ColumnClick(int column)
{
    SortAsText = column == 0 || (ListView1->headerItem()->textAlignment(column) & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    SortColumn = column;
    SortToggle = SortToggle == 1 ? 0 : 1;
    ListView1->sortItems(column, Qt::AscendingOrder);
    // Sorting is a one-off reorder, as the old list did: new rows are not kept in order.
    ListView1->setSortingEnabled(false);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        tint(ListView1->topLevelItem(i));
}

int ListWindow::compareRows(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const
{
    const int r = CompareListTexts(a->text(SortColumn), b->text(SortColumn), SortAsText);
    return SortToggle == 1 ? -r : r;
}

void ListWindow::CheckAll()
{
    m_filling = true;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
    m_filling = false;
    CheckedCount = ListView1->topLevelItemCount();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        tint(ListView1->topLevelItem(i));
    updatePanels(false);
}

void ListWindow::ClearAll()
{
    m_filling = true;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    m_filling = false;
    CheckedCount = 0;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        tint(ListView1->topLevelItem(i));
    updatePanels(false);
}

void ListWindow::InvertAll()
{
    m_filling = true;
    int checked = 0;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        const bool now = item->checkState(0) != Qt::Checked;
        item->setCheckState(0, now ? Qt::Checked : Qt::Unchecked);
        checked += now ? 1 : 0;
    }
    m_filling = false;
    CheckedCount = checked;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        tint(ListView1->topLevelItem(i));
    updatePanels(false);
}

void ListWindow::ExportExcel()
{
    ExportListView(ListView1);
}

QString ListWindow::hiddenValue(const QTreeWidgetItem* item, int index)
{
    const QStringList hidden = item ? item->data(0, HiddenRole).toStringList() : QStringList();
    return index >= 0 && index < hidden.size() ? hidden.at(index) : QString();
}

QList<QTreeWidgetItem*> ListWindow::checkedOrSelectedRows() const
{
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows << ListView1->topLevelItem(i);
    if (rows.isEmpty() && currentItem())
        rows << currentItem();
    return rows;
}

QTreeWidgetItem* ListWindow::currentItem() const
{
    const auto selected = ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QAction* ListWindow::addCommand(const QString& text, const std::function<void()>& run)
{
    auto* action = new QAction(text, PopupMenu1);
    connect(action, &QAction::triggered, this, run);
    PopupMenu1->insertAction(m_firstFixedAction, action);
    return action;
}

QTreeWidgetItem* ListWindow::appendRow(const ListRow& row)
{
    m_filling = true;
    auto* item = new ListItem(this, row.cells);
    item->setData(0, HiddenRole, row.hidden);
    for (int c = 0; c < ListView1->columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(ListView1->headerItem()->textAlignment(c)));
    if (m_options.checkBoxes)
        item->setCheckState(0, Qt::Unchecked);
    ListView1->addTopLevelItem(item);
    m_filling = false;
    tint(item);
    return item;
}

void ListWindow::writeRow(QTreeWidgetItem* item, const ListRow& row)
{
    if (!item)
        return;
    m_filling = true;
    for (int c = 0; c < ListView1->columnCount(); ++c)
        item->setText(c, row.cells.value(c));
    item->setData(0, HiddenRole, row.hidden);
    m_filling = false;
    tint(item);
    if (item == currentItem())
        CurrentId = text::toIntOr(hiddenValue(item, 0), 0);
}

ListRow ListWindow::rowOf(const QTreeWidgetItem* item)
{
    ListRow row;
    if (!item)
        return row;
    for (int c = 0; c < item->columnCount(); ++c)
        row.cells << item->text(c);
    row.hidden = item->data(0, HiddenRole).toStringList();
    return row;
}

void ListWindow::removeRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (m_options.checkBoxes && item->checkState(0) == Qt::Checked && CheckedCount > 0)
        --CheckedCount;
    m_filling = true;
    delete item;
    m_filling = false;
}

void ListWindow::selectRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ListView1->setCurrentItem(item);
    item->setSelected(true);
    ListView1->scrollToItem(item);
    ListView1->setFocus();
}

void ListWindow::refreshPanels()
{
    if (!currentItem()) {
        CurrentRow = 0;
        CurrentId = 0;
    }
    updatePanels(false);
}

void ListWindow::setTopBar(QWidget* bar)
{
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(0, bar);
}

void ListWindow::setSidePanel(QWidget* panel)
{
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    if (!box)
        return;
    const int at = box->indexOf(ListView1);
    box->removeWidget(ListView1);
    auto* middle = new QWidget(this);
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(panel);
    row->addWidget(ListView1, 1);
    box->insertWidget(at, middle, 1);
}

void ListWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        rowActivated(currentItem());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ListWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        Reload();
    }
}

void ListWindow::itemChanged(QTreeWidgetItem* item)
{
    if (m_filling || !m_options.checkBoxes)
        return;
    // Only check-box changes arrive here (the texts are read-only).
    CheckedCount = 0;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++CheckedCount;
    tint(item);
    updatePanels(false);
}

void ListWindow::selectionChanged()
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    CurrentRow = ListView1->indexOfTopLevelItem(item) + 1;
    CurrentId = text::toIntOr(hiddenValue(item, 0), 0);
    if (!m_filling)
        updatePanels(false);
    rowSelected(item);
}

void ListWindow::tint(QTreeWidgetItem* item)
{
    // Colouring changes item data, which must not count as a check-box change.
    const bool wasFilling = m_filling;
    m_filling = true;
    const int columns = ListView1->columnCount();
    const bool checked = m_options.checkBoxes && item->checkState(0) == Qt::Checked;
    const bool totals = m_options.totalsRow && item->data(0, HiddenRole).toStringList().value(0).isEmpty();
    const bool flagged = m_options.flagHidden >= 0 && hiddenValue(item, m_options.flagHidden) != QLatin1String("0")
        && !hiddenValue(item, m_options.flagHidden).isEmpty();
    for (int c = 0; c < columns; ++c) {
        item->setData(c, Qt::BackgroundRole, totals ? QVariant(MoneyGreen) : checked ? QVariant(Aqua) : QVariant());
        item->setData(c, Qt::ForegroundRole, flagged ? QVariant(FlagRed) : QVariant());
    }
    m_filling = wasFilling;
}

void ListWindow::updatePanels(bool total)
{
    if (!StatusBar1)
        return;
    if (total)
        m_total->setText(QStringLiteral("总记录：%1").arg(ListView1->topLevelItemCount()));
    m_current->setText(QStringLiteral("当前行：%1").arg(CurrentRow));
    if (m_checked)
        m_checked->setText(QStringLiteral("已勾选：%1").arg(CheckedCount));
}

QString ListWindow::removeCheckedRows(const std::function<bool(QTreeWidgetItem*)>& remove, int codeHidden)
{
    const QList<QTreeWidgetItem*> rows = checkedOrSelectedRows();
    QString failures;
    {
        ProgressRun progress(int(rows.size()));
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            QTreeWidgetItem* item = rows.at(i);
            if (remove(item))
                removeRow(item);
            else
                failures += hiddenValue(item, codeHidden) + QStringLiteral("：删除失败！\r\n");
            progress.step();
        }
    }
    if (ListView1->topLevelItemCount() > 0)
        selectRow(ListView1->topLevelItem(0));
    else
        CheckedCount = 0;
    refreshPanels();
    return failures;
}
