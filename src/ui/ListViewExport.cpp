#include "ListViewExport.h"

#include "InfoBox.h"
#include "platform/sheet/XlsxExport.h"
#include "platform/sys/Prompter.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>

ListViewTable ReadListView(const QTreeWidget* list)
{
    ListViewTable table;
    if (!list)
        return table;
    const QHeaderView* header = list->header();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns << logical;
    }
    const QTreeWidgetItem* head = list->headerItem();
    for (int c : columns)
        table.captions << (head ? head->text(c) : QString());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->isHidden())
            continue;
        QStringList row;
        for (int c : columns)
            row << item->text(c);
        table.rows << row;
    }
    return table;
}

void ExportListView(const QTreeWidget* list)
{
    if (!list)
        return;
    QString title = list->window() ? list->window()->windowTitle() : QString();
    if (title.isEmpty())
        title = QStringLiteral("导出");
    QString path = sys::prompter().saveFileName(QStringLiteral("导出Excel"), QDir::home().filePath(title + QStringLiteral(".xlsx")),
                                                QStringLiteral("Excel 文件 (*.xlsx)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    const ListViewTable table = ReadListView(list);
    const QString error = sheet::writeXlsxTable(path, title, table.captions, table.rows);
    if (error.isEmpty())
        ShowInfoBox(QStringLiteral("导出成功！"));
    else
        ShowInfoBox(QStringLiteral("导出失败！\r\n") + error);
}
