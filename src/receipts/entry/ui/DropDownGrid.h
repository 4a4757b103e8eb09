#pragma once

#include "receipts/entry/PickerListModel.h"

#include <QTableView>

// The read-only drop-down grid of a picker: whole rows, no header, hidden until used. It
// never takes the focus, so typing goes on in the box that opened it.
class DropDownGrid : public QTableView
{
    Q_OBJECT

public:
    DropDownGrid(const QList<int>& columnWidths, QWidget* parent);

    void setRows(QList<QStringList> rows);
    int rowCountShown() const { return m_model.rowCount(); }
    int currentRowIndex() const; // -1 when empty
    void setCurrentRowIndex(int row);
    void moveBy(int delta);

signals:
    void picked();

private:
    receipts::PickerListModel m_model;
};
