#pragma once

#include <QString>
#include <vector>

namespace db { class Connection; }

namespace receipts {

// One column of the itemised entry grid as g_config describes it.
struct GridColumn
{
    QString defaultCaption; // the column's identity (序, 编号, …)
    QString caption;        // shown in the header
    int width = 0;          // 0 or less: hidden
    bool visible() const { return width > 0; }
};
using GridLayout = std::vector<GridColumn>;

inline const QString EntryGridName = QStringLiteral("单据录入明细");

// The nine columns as the database ships them.
GridLayout BuiltInGridLayout();

// Exactly the nine default captions, each once, with 序 first: the grid can address
// every cell by its default caption.
bool IsUsableGridLayout(const GridLayout& layout);

// The layout rows of the entry grid, by colno then recid. A layout the grid cannot use
// (a caption missing or twice, more than nine rows) gives the built-in one instead of
// leaving cells without a column. Database errors rise.
GridLayout ReadGridLayout(db::Connection& connection);

// GridRowCount with its floor of 2 (a header and one line), and the line count under it.
int EntryGridRowCount();
int EntryLineCount();

} // namespace receipts
