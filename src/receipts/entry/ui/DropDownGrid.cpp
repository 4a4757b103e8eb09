#include "DropDownGrid.h"

#include <QHeaderView>

DropDownGrid::DropDownGrid(const QList<int>& columnWidths, QWidget* parent)
    : QTableView(parent), m_model(int(columnWidths.size()))
{
    setModel(&m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setAlternatingRowColors(true);
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Highlight, QColor(0, 255, 255));
    p.setColor(QPalette::HighlightedText, p.color(QPalette::WindowText));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 255, 255));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::WindowText));
    setPalette(p);
    for (int i = 0; i < columnWidths.size(); ++i)
        setColumnWidth(i, columnWidths.at(i));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        setCurrentRowIndex(index.row());
        emit picked();
    });
    hide();
}

void DropDownGrid::setRows(QList<QStringList> rows)
{
    m_model.setRows(std::move(rows));
    setCurrentRowIndex(0);
}

int DropDownGrid::currentRowIndex() const
{
    if (m_model.rowCount() == 0)
        return -1;
    const int r = currentIndex().row();
    return r < 0 ? 0 : r;
}

void DropDownGrid::setCurrentRowIndex(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const QModelIndex index = m_model.index(row, 0);
    setCurrentIndex(index);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void DropDownGrid::moveBy(int delta)
{
    const int row = currentRowIndex();
    if (row >= 0)
        setCurrentRowIndex(std::clamp(row + delta, 0, m_model.rowCount() - 1));
}
