#include "PickerListModel.h"

namespace receipts {

PickerListModel::PickerListModel(int columnCount, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columnCount)
{
}

void PickerListModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PickerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PickerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant PickerListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const QStringList& cells = m_rows.at(index.row());
    return index.column() < cells.size() ? cells.at(index.column()) : QString();
}

} // namespace receipts
