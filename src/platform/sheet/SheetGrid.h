#pragma once

#include "SheetLimits.h"
#include "SheetTable.h"
#include "platform/text/TextTable.h"

#include <QStringView>
#include <cstdint>
#include <vector>

namespace sheet {

// The refusal of a sheet or workbook holding more text than its limit of kept characters.
[[noreturn]] void refuseTooMuchText(qint64 maxKeptChars);

// Collects the cells of one worksheet as they are read, keeping only what the table will
// hold, compactly: rows without content take no room, cells right of the headings' width
// plus a margin are dropped, and the limits refuse a sheet with SheetError (naming the
// limit) before it can take much memory.
class SheetGrid
{
public:
    explicit SheetGrid(const SheetLimits& limits = {}) : m_limits(limits) {}

    // Rows are 0-based and given in ascending order (a row may be continued); a later cell
    // at the same position replaces an earlier one.
    void setCell(int row, int column, QStringView text);
    // False for a position whose cell would be dropped, so a reader may skip reading it.
    bool keeps(int row, int column) const { return row == 0 || column < columnLimit(); }
    // The table as SheetTable::fromGrid describes it.
    SheetTable table();

private:
    int columnLimit() const;
    void endRow();
    [[noreturn]] void tooManyCells() const;

    SheetLimits m_limits;
    text::TextTable m_cells;              // one row per sheet row with content: its cells
    std::vector<int> m_rowIndex;          // the sheet row of each row of m_cells
    std::vector<std::uint16_t> m_columns; // the column of each cell kept, in reading order
    int m_openRow = -1;                   // the sheet row being filled, not yet in m_cells
    int m_headingWidth = 0;               // last non-blank column of row 0, plus one
    qint64 m_cellCount = 0;               // data cells kept
    qint64 m_charCount = 0;               // characters of the cells kept
};

} // namespace sheet
