#pragma once

#include "ListView.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QStatusBar;

// The shared behaviour of the list windows: ListView1 in report style with its columns,
// loading, the header-click sort with one direction flag per window, tinted odd rows,
// aqua selected and checked rows, red flagged rows, the status panels 总记录/当前行/已勾选,
// the context menu 刷新 (F5), 全选, 全清, 反选, 导出Excel, Esc to close and the minimum size.
// A window derives from it, sets its columns and answers loadRows() (or fillRows() where
// it loads many rows and writes them compactly).
class ListWindow : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString caption;
        QSize minimumSize{835, 500};
        bool checkBoxes = false;
        bool statusBar = true;
        int sortToggle = 1;
        int flagHidden = -1;     // index into ListRow::hidden of the red flag, -1 for none
        QIcon mark;              // the icon of marked rows
        bool totalsRow = false;  // a row whose first hidden value is empty is the totals row
        bool waitWindow = false; // show the wait window while loading
        int checkedPanelWidth = 105; // the least width of the "已勾选：" panel
    };

    explicit ListWindow(const Options& options, QWidget* parent = nullptr);

    ListView* ListView1;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu1;

    void setColumns(const std::vector<ListColumn>& columns);
    // Runs the load (fillRows) and shows its rows: first row selected, CheckedCount 0, panels
    // rewritten.
    // A database error rises; the list keeps its rows.
    void Reload();

    void ListView1ColumnClick(int column);
    void CheckAll();
    void ClearAll();
    void InvertAll();
    void ExportExcel();

    int SortColumn = 0;
    bool SortAsText = true;
    int SortToggle = 1;
    int CurrentRow = 0;
    qint64 CurrentId = 0;
    int CheckedCount = 0;

    // The hidden value at `index` (0 = the key) of a row; empty when the row has none.
    static QString hiddenValue(const ListItem& item, int index) { return item.hidden(index); }
    // The checked rows in list order, or the selected row when none is checked.
    QList<ListItem> checkedOrSelectedRows() const;
    ListItem currentItem() const;

    // Closes the window (退出, Esc) the one way every window inside the main window closes.
    void closeWindow();

    // Adds a command to the context menu: after 刷新 and the check commands, before 导出Excel
    // (the commands of a window form one group there); returns the action.
    QAction* addCommand(const QString& text, const std::function<void()>& run);

    // Row edits by the edit dialogs and batch commands, without a reload.
    // Appends a row at the end (unchecked where the list has check boxes); 总记录 counts it.
    ListItem appendRow(const ListRow& row);
    // Rewrites a row's cells and hidden values; the check mark stays.
    void writeRow(const ListItem& item, const ListRow& row);
    static ListRow rowOf(const ListItem& item);
    // Removes a row; a checked row lowers CheckedCount.
    void removeRow(const ListItem& item);
    // Makes the row the selected, focused and visible one.
    void selectRow(const ListItem& item);
    // After rows were removed: the first row selected (none left: no current row and no
    // checked rows), and the panels rewritten.
    void selectFirstRow();
    // Rewrites 当前行 and 已勾选 (总记录 stays until the next load).
    void refreshPanels();
    // Removes the checked rows (or the selected one), last first, each through `remove`, with
    // the progress window, then takes them out of the list in one pass; a row that `remove` refuses stays and adds "<code>：删除失败！" to
    // the returned failure lines (code = its hidden value at codeHidden).
    QString removeCheckedRows(const std::function<bool(const ListItem&)>& remove, int codeHidden);
    // A bar above the list and a panel at its left (trees of classes and categories).
    void setTopBar(QWidget* bar);
    void setSidePanel(QWidget* panel);

protected:
    virtual std::vector<ListRow> loadRows() { return {}; }
    // The rows of a load, written into `rows`; by default those of loadRows().
    virtual void fillRows(ListRows& rows);
    // Double click, and Enter while the list has the focus.
    virtual void rowActivated(const ListItem&) {}
    virtual void rowSelected(const ListItem&) {}

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void checkToggled(bool checked);
    void selectionChanged();
    void removeIds(const std::vector<int>& ids);
    void updatePanels(bool total);

    Options m_options;
    QAction* m_exportSeparator = nullptr;
    bool m_hasCommands = false;
    QLabel* m_total = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_checked = nullptr;
    bool m_loading = false;
    bool m_removing = false;
    bool m_selectionMoved = false;
    bool m_shownOnce = false;
};
