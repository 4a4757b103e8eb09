#include "SheetTable.h"

#include <algorithm>

namespace sheet {

namespace {

bool isBlankRow(const QStringList& row)
{
    return std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
}

} // namespace

SheetTable SheetTable::fromGrid(const std::vector<QStringList>& grid)
{
    SheetTable table;
    if (grid.empty())
        return table;
    qsizetype width = 0;
    for (const QStringList& row : grid)
        width = std::max(width, row.size());
    // Trailing blank columns are no columns at all.
    while (width > 0) {
        const bool used = std::any_of(grid.begin(), grid.end(), [&](const QStringList& row) {
            return row.size() >= width && !row.at(width - 1).trimmed().isEmpty();
        });
        if (used)
            break;
        --width;
    }
    for (qsizetype c = 0; c < width; ++c) {
        const QString heading = c < grid.front().size() ? grid.front().at(c).trimmed() : QString();
        table.columns << (heading.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : heading);
    }
    std::size_t last = grid.size();
    while (last > 1 && isBlankRow(grid[last - 1]))
        --last;
    for (std::size_t r = 1; r < last; ++r) {
        QStringList row = grid[r].mid(0, width);
        while (row.size() < width)
            row << QString();
        table.rows.push_back(row);
    }
    return table;
}

} // namespace sheet
