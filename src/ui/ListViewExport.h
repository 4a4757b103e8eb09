#pragma once

#include <QList>
#include <QStringList>

class QTreeWidget;

// The list as shown: the visible columns in their on-screen order and the visible rows in
// their current order.
struct ListViewTable
{
    QStringList captions;
    QList<QStringList> rows;
};
ListViewTable ReadListView(const QTreeWidget* list);

// The export command of the list windows ("导出Excel"): asks for a file name and writes the
// list as shown into an .xlsx file.
void ExportListView(const QTreeWidget* list);
