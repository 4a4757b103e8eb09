#include "ListWindow.h"

#include "ListViewExport.h"
#include "SharedWindowRoutines.h"
#include "TForm_Importprocess.h"
#include "TForm_XT_MyHint.h"
#include "platform/text/NumberText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>
#include <optional>

namespace {

// Sorting more rows than this shows the wait window.
const int ManyRows = 50000;

} // namespace

ListWindow::ListWindow(const Options& options, QWidget* parent) : QWidget(parent), m_options(options)
{
    setWindowTitle(options.caption);
    setMinimumSize(options.minimumSize);
    SortToggle = options.sortToggle;

    ListView1 = new ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ListView1->header()->setSectionsClickable(true);
    ListModel::Look look = ListView1->listModel()->look();
    look.checkBoxes = options.checkBoxes;
    look.flagHidden = options.flagHidden;
    look.totalsRow = options.totalsRow;
    look.mark = options.mark;
    ListView1->listModel()->setLook(look);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto fixed = [this](const QString& text, const char* name, auto run) {
        QAction* a = PopupMenu1->addAction(text, this, run);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction* refresh = fixed(QStringLiteral("刷新"), "ActionRefresh", [this] { Reload(); });
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(refresh);
    if (options.checkBoxes) {
        fixed(QStringLiteral("全选"), "ActionCheckAll", [this] { CheckAll(); });
        fixed(QStringLiteral("全清"), "ActionClearAll", [this] { ClearAll(); });
        fixed(QStringLiteral("反选"), "ActionInvertAll", [this] { InvertAll(); });
    }
    m_exportSeparator = PopupMenu1->addSeparator();
    fixed(QStringLiteral("导出Excel"), "ActionExport", [this] { ExportExcel(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListView1, 1);
    if (options.statusBar) {
        StatusBar1 = new QStatusBar(this);
        StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
        StatusBar1->setSizeGripEnabled(false);
        auto panel = [this](int width, int stretch) {
            auto* l = new QLabel(StatusBar1);
            if (stretch > 0)
                l->setMinimumWidth(width);
            else
                l->setFixedWidth(width);
            StatusBar1->addWidget(l, stretch);
            return l;
        };
        m_total = panel(105, 0);
        m_current = panel(105, 0);
        // The last panel runs on to the bar's end, so a narrow one still shows its whole text.
        if (options.checkBoxes)
            m_checked = panel(options.checkedPanelWidth, 1);
        layout->addWidget(StatusBar1);
    }

    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &ListWindow::ListView1ColumnClick);
    connect(ListView1->listModel(), &ListModel::checkToggled, this, [this](int, bool checked) { checkToggled(checked); });
    connect(ListView1, &ListView::itemSelectionChanged, this, &ListWindow::selectionChanged);
    connect(ListView1, &ListView::itemDoubleClicked, this, [this](const ListItem& item, int) { rowActivated(item); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    updatePanels(true);
}

void ListWindow::setColumns(const std::vector<ListColumn>& columns)
{
    ListView1->setColumns(columns);
}

void ListWindow::fillRows(ListRows& rows)
{
    const std::vector<ListRow> loaded = loadRows();
    for (const ListRow& row : loaded)
        rows.add(row, ListView1->columnCount());
}

void ListWindow::Reload()
{
    std::optional<WaitHint> wait;
    if (m_options.waitWindow)
        wait.emplace();
    ListRows rows;
    fillRows(rows); // a failure rises before the list is touched
    m_loading = true;
    ListView1->listModel()->setRows(std::move(rows));
    CheckedCount = 0;
    CurrentRow = 0;
    CurrentId = 0;
    m_loading = false;
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    updatePanels(true);
}

void ListWindow::ListView1ColumnClick(int column)
{
    SortAsText = column == 0 || (ListView1->listModel()->columns().at(size_t(column)).alignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    SortColumn = column;
    SortToggle = SortToggle == 1 ? 0 : 1;
    std::optional<WaitHint> wait;
    if (ListView1->topLevelItemCount() > ManyRows)
        wait.emplace();
    ListView1->listModel()->sortBy(column, SortAsText, SortToggle == 1);
    if (const ListItem item = currentItem())
        CurrentRow = item.position() + 1;
    updatePanels(false);
}

void ListWindow::CheckAll()
{
    CheckedCount = ListView1->listModel()->checkAll(true);
    updatePanels(false);
}

void ListWindow::ClearAll()
{
    CheckedCount = ListView1->listModel()->checkAll(false);
    updatePanels(false);
}

void ListWindow::InvertAll()
{
    CheckedCount = ListView1->listModel()->invertChecks();
    updatePanels(false);
}

void ListWindow::ExportExcel()
{
    ExportListView(ListView1);
}

QList<ListItem> ListWindow::checkedOrSelectedRows() const
{
    QList<ListItem> rows;
    if (m_options.checkBoxes && CheckedCount > 0)
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
            if (const ListItem item = ListView1->topLevelItem(i); item.checkState() == Qt::Checked)
                rows << item;
    if (rows.isEmpty() && currentItem())
        rows << currentItem();
    return rows;
}

ListItem ListWindow::currentItem() const
{
    return ListView1->selectedItem();
}

QAction* ListWindow::addCommand(const QString& text, const std::function<void()>& run)
{
    if (!m_hasCommands && m_options.checkBoxes)
        PopupMenu1->insertSeparator(m_exportSeparator); // the check commands stand apart
    m_hasCommands = true;
    auto* action = new QAction(text, PopupMenu1);
    connect(action, &QAction::triggered, this, run);
    PopupMenu1->insertAction(m_exportSeparator, action);
    return action;
}

ListItem ListWindow::appendRow(const ListRow& row)
{
    const ListItem item = ListView1->appendRow(row);
    updatePanels(true);
    return item;
}

void ListWindow::closeWindow()
{
    CloseOwnWindow(this);
}

void ListWindow::writeRow(const ListItem& item, const ListRow& row)
{
    if (!item)
        return;
    ListView1->listModel()->writeRow(item.id(), row);
    if (item == currentItem())
        CurrentId = text::toInt64Or(hiddenValue(item, 0), 0);
}

ListRow ListWindow::rowOf(const ListItem& item)
{
    return item ? item.model()->rowOf(item.id()) : ListRow();
}

void ListWindow::removeRow(const ListItem& item)
{
    if (!item)
        return;
    removeIds({item.id()});
    // The row the selection moved to, counted where it now stands.
    if (m_selectionMoved)
        selectionChanged();
    else if (const ListItem current = currentItem())
        CurrentRow = current.position() + 1;
}

void ListWindow::removeIds(const std::vector<int>& ids)
{
    ListModel* model = ListView1->listModel();
    for (int id : ids)
        if (model->isChecked(id) && CheckedCount > 0)
            --CheckedCount;
    // The selection moving off a removed row is counted once the rows are gone.
    m_removing = true;
    m_selectionMoved = false;
    model->removeIds(ids);
    m_removing = false;
}

void ListWindow::selectRow(const ListItem& item)
{
    if (!item)
        return;
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item);
    ListView1->setFocus();
}

void ListWindow::selectFirstRow()
{
    if (ListView1->topLevelItemCount() > 0) {
        ListView1->selectionModel()->clear(); // so that selecting row 1 again reports it
        selectRow(ListView1->topLevelItem(0));
    } else {
        CheckedCount = 0;
    }
    refreshPanels();
}

void ListWindow::refreshPanels()
{
    if (const ListItem item = currentItem()) {
        CurrentRow = item.position() + 1;
    } else {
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
        closeWindow();
        return;
    }
    // Enter elsewhere (a search box) has done its own work and reaches here unhandled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && ListView1->hasFocus()) {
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

void ListWindow::checkToggled(bool checked)
{
    if (!m_options.checkBoxes)
        return;
    CheckedCount += checked ? 1 : -1;
    updatePanels(false);
}

void ListWindow::selectionChanged()
{
    if (m_removing) {
        m_selectionMoved = true;
        return;
    }
    const ListItem item = currentItem();
    if (!item)
        return;
    CurrentRow = item.position() + 1;
    CurrentId = text::toInt64Or(hiddenValue(item, 0), 0);
    if (!m_loading)
        updatePanels(false);
    rowSelected(item);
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

QString ListWindow::removeCheckedRows(const std::function<bool(const ListItem&)>& remove, int codeHidden)
{
    const QList<ListItem> rows = checkedOrSelectedRows();
    QString failures;
    std::vector<int> removed;
    {
        ProgressRun progress(int(rows.size()));
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            const ListItem& item = rows.at(i);
            if (remove(item))
                removed.push_back(item.id());
            else
                failures += hiddenValue(item, codeHidden) + QStringLiteral("：删除失败！\r\n");
            progress.step();
        }
    }
    // The deleted rows leave the list together, and the row selected afterwards is told once.
    removeIds(removed);
    selectFirstRow();
    return failures;
}
