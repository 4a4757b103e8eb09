#include "ListViewReceiptRows.h"

#include "platform/text/NumberText.h"
#include "ui/ListWindow.h"

ListItem ListViewReceiptRows::item(int row) const
{
    return m_window.ListView1->topLevelItem(row);
}

int ListViewReceiptRows::rowCount() const
{
    return m_window.ListView1->topLevelItemCount();
}

bool ListViewReceiptRows::isChecked(int row) const
{
    return item(row) && item(row)->checkState(0) == Qt::Checked;
}

int ListViewReceiptRows::selectedRow() const
{
    const ListItem current = m_window.currentItem();
    return current ? m_window.ListView1->indexOfTopLevelItem(current) : -1;
}

QString ListViewReceiptRows::billCode(int row) const
{
    return ListWindow::hiddenValue(item(row), 1);
}

qint64 ListViewReceiptRows::saleId(int row) const
{
    return text::toInt64Or(ListWindow::hiddenValue(item(row), 0), 0);
}

void ListViewReceiptRows::markPrinted(int row)
{
    if (item(row) && m_mark)
        m_mark(item(row));
}
