#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace receipts {

// The rows of a drop-down picker: read-only texts, no header. The picker keeps the
// current row itself (the query's cursor in the entry frames).
class PickerListModel : public QAbstractTableModel
{
public:
    explicit PickerListModel(int columnCount, QObject* parent = nullptr);

    void setRows(QList<QStringList> rows);
    const QStringList& rowCells(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_columns;
    QList<QStringList> m_rows;
};

} // namespace receipts
