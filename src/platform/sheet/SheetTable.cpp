#include "SheetTable.h"

#include "SheetGrid.h"

namespace sheet {

SheetRows::SheetRows(std::initializer_list<QStringList> rows)
{
    for (const QStringList& row : rows)
        push_back(row);
}

SheetRows::SheetRows(const std::vector<QStringList>& rows)
{
    for (const QStringList& row : rows)
        push_back(row);
}

bool operator==(const SheetRows& a, const SheetRows& b)
{
    if (a.size() != b.size())
        return false;
    for (int r = 0; r < a.m_table.rowCount(); ++r) {
        const int n = a.m_table.fieldCount(r);
        if (n != b.m_table.fieldCount(r))
            return false;
        for (int c = 0; c < n; ++c)
            if (a.m_table.field(r, c) != b.m_table.field(r, c))
                return false;
    }
    return true;
}

SheetTable SheetTable::fromGrid(const std::vector<QStringList>& grid, const SheetLimits& limits)
{
    SheetGrid cells(limits);
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (qsizetype c = 0; c < grid[r].size(); ++c)
            cells.setCell(int(r), int(c), grid[r].at(c));
    return cells.table();
}

} // namespace sheet
