#include "ListViewExport.h"

#include "InfoBox.h"
#include "platform/sheet/XlsxExport.h"
#include "platform/sys/Prompter.h"

#include "ListView.h"
#include "TForm_XT_MyHint.h"
#include "platform/text/DateText.h"

#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>

namespace {

bool isDateText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    return pattern.match(text).hasMatch() && text::parseDateTime(text).isValid();
}

// The list as shown, read row by row when written: the visible columns in their on-screen
// order, the visible rows in their current order, each column's kind.
struct ShownList
{
    const ListView* list = nullptr;
    QList<int> columns;
    std::vector<int> positions;
    QStringList captions;
    QList<sheet::CellKind> kinds;

    QStringList row(qsizetype i) const
    {
        const ListItem item = list->topLevelItem(positions[size_t(i)]);
        QStringList cells;
        cells.reserve(columns.size());
        for (int c : columns)
            cells << item.text(c);
        return cells;
    }

    sheet::CellKind kindOf(int column) const
    {
        if ((list->listModel()->columns()[size_t(column)].alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
            return sheet::CellKind::Number;
        const ListModel* model = list->listModel();
        bool anyDate = false;
        for (int position : positions) {
            // The totals row's "-" under a date column says nothing of the column: it goes out as text.
            if (model->isTotals(model->idAt(position)))
                continue;
            const QString cell = list->topLevelItem(position).text(column);
            if (cell.isEmpty())
                continue;
            if (!isDateText(cell))
                return sheet::CellKind::Text;
            anyDate = true;
        }
        return anyDate ? sheet::CellKind::Date : sheet::CellKind::Text;
    }
};

ShownList shownList(const ListView* list)
{
    ShownList shown;
    shown.list = list;
    const QHeaderView* header = list->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            shown.columns << logical;
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->isRowHidden(i, QModelIndex()))
            shown.positions.push_back(i);
    for (int c : shown.columns) {
        shown.captions << list->headerText(c);
        shown.kinds << shown.kindOf(c);
    }
    return shown;
}

// The caption of the window that shows the list: inside the main window the MDI child's, not
// the main window's.
QString listCaption(const ListView* list)
{
    for (const QWidget* w = list->parentWidget(); w; w = w->parentWidget()) {
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
        if (w->isWindow())
            break;
    }
    return QString();
}

} // namespace

ListViewTable ReadListView(const ListView* list)
{
    ListViewTable table;
    if (!list)
        return table;
    const ShownList shown = shownList(list);
    table.captions = shown.captions;
    table.kinds = shown.kinds;
    for (qsizetype i = 0; i < qsizetype(shown.positions.size()); ++i)
        table.rows << shown.row(i);
    return table;
}

void ExportListView(const ListView* list)
{
    if (!list)
        return;
    QString title = listCaption(list);
    if (title.isEmpty())
        title = QStringLiteral("导出");
    QString path = sys::prompter().saveFileName(QStringLiteral("导出Excel"), QDir::home().filePath(title + QStringLiteral(".xlsx")),
                                                QStringLiteral("Excel 文件 (*.xlsx)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    QString error;
    {
        WaitHint wait;
        const ShownList shown = shownList(list);
        error = sheet::writeXlsxTable(path, title, shown.captions, qsizetype(shown.positions.size()),
                                      [&shown](qsizetype i) { return shown.row(i); }, shown.kinds);
    }
    if (error.isEmpty())
        ShowInfoBox(QStringLiteral("导出成功！"));
    else
        ShowInfoBox(QStringLiteral("导出失败！\r\n") + error);
}
