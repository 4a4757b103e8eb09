#include "ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

const QColor Aqua(0, 255, 255);

// Draws a selected cell with the colours the model gives it, not the style's highlight.
class ModelColoursDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

ListView::ListView(QWidget* parent) : QTreeView(parent), m_model(new ListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, Aqua);
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    setPalette(p);
    setItemDelegate(new ModelColoursDelegate(this));
    setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    ListModel::Look look;
    look.oddTint = p.color(QPalette::ToolTipBase);
    m_model->setLook(look);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit itemDoubleClicked(topLevelItem(index.row()), index.column());
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        std::vector<int> ids;
        for (const QModelIndex& row : selectionModel()->selectedRows())
            ids.push_back(m_model->idAt(row.row()));
        m_model->setSelectedIds(ids);
        emit itemSelectionChanged();
    });
    connect(m_model, &ListModel::checkToggled, this, [this](int id) { emit itemChanged(ListItem(m_model, id)); });
}

void ListView::setColumns(const std::vector<ListColumn>& columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < int(columns.size()); ++i) {
        setColumnWidth(i, columns[size_t(i)].width);
        setColumnHidden(i, columns[size_t(i)].width <= 0);
    }
}

QString ListView::headerText(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

ListItem ListView::currentItem() const
{
    const QModelIndex at = currentIndex();
    return at.isValid() ? topLevelItem(at.row()) : ListItem();
}

ListItem ListView::selectedItem() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? ListItem() : topLevelItem(rows.first().row());
}

void ListView::setCurrentItem(const ListItem& item)
{
    const int position = indexOfTopLevelItem(item);
    if (position < 0)
        return;
    const QModelIndex at = m_model->index(position, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::scrollToItem(const ListItem& item)
{
    const int position = indexOfTopLevelItem(item);
    if (position >= 0)
        scrollTo(m_model->index(position, 0));
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier || !m_model->look().checkBoxes) {
        QTreeView::keyPressEvent(event);
        return;
    }
    QList<ListItem> rows;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        rows << topLevelItem(row.row());
    if (rows.isEmpty() && currentItem())
        rows << currentItem();
    for (const ListItem& item : rows)
        item.setCheckState(0, item.checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
