#pragma once

#include "ListItem.h"
#include "ListModel.h"

#include <QTreeView>

// A report-style list: a QTreeView over its own ListModel, rows 20 pixels high, one
// selected row drawn aqua, every second row tinted. Every colour, the selected row's too,
// comes from the model's data(), so a selected row keeps its red text or its totals green.
// Space toggles the check box of the selected row whichever cell holds the focus. Offers the row-handle calls the windows
// use (topLevelItem, currentItem, setCurrentItem...) so they read as they did with items.
class ListView : public QTreeView
{
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    ListModel* listModel() const { return m_model; }
    void setColumns(const std::vector<ListColumn>& columns);
    int columnCount() const { return m_model->columnCount(); }
    QString headerText(int column) const;

    int topLevelItemCount() const { return m_model->rowCount(); }
    ListItem topLevelItem(int position) const { return ListItem(m_model, m_model->idAt(position)); }
    int indexOfTopLevelItem(const ListItem& item) const { return item.model() == m_model ? item.position() : -1; }
    // The row with the keyboard focus, and the selected row (they are the same row once the
    // user or a load picked one; either may be none).
    ListItem currentItem() const;
    ListItem selectedItem() const;
    void setCurrentItem(const ListItem& item);
    void scrollToItem(const ListItem& item);

    void clear() { m_model->clear(); }
    ListItem appendRow(const ListRow& row) { return ListItem(m_model, m_model->appendRow(row)); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void itemDoubleClicked(ListItem item, int column);
    void itemSelectionChanged();
    // A row's check box changed.
    void itemChanged(ListItem item);

private:
    ListModel* m_model;
};
