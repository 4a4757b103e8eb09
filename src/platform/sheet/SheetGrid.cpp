#include "SheetGrid.h"

#include "SheetLimits.h"
#include "Workbook.h"

#include <algorithm>

namespace sheet {

namespace {

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

void refuseTooMuchText(qint64 maxKeptChars)
{
    throw SheetError(QStringLiteral("表格中的文字超过 %1 个字符，请分成几个文件导入").arg(maxKeptChars));
}

void SheetGrid::tooManyCells() const
{
    throw SheetError(QStringLiteral("表格的单元格超过 %1 个（%2 行 × %3 列），请分成几个文件导入")
                         .arg(m_limits.maxCells)
                         .arg(m_limits.maxDataRows)
                         .arg(m_limits.maxCells / m_limits.maxDataRows));
}

int SheetGrid::columnLimit() const
{
    return std::min(m_headingWidth + m_limits.columnMargin, m_limits.maxColumns);
}

void SheetGrid::setCell(int row, int column, QStringView text)
{
    if (row < 0 || column < 0 || row >= limits::MaxSheetRows || column >= limits::MaxSheetColumns)
        throw SheetError(QStringLiteral("表格中有超出工作表范围的单元格，文件可能已损坏"));
    if (row < m_openRow)
        throw SheetError(QStringLiteral("表格的行顺序错误，文件可能已损坏"));
    if (text.isEmpty())
        return;
    if (row == 0) {
        if (!isBlank(text)) {
            if (column >= m_limits.maxColumns)
                throw SheetError(QStringLiteral("标题行超过 %1 列").arg(m_limits.maxColumns));
            m_headingWidth = std::max(m_headingWidth, column + 1);
        }
    } else if (column >= columnLimit()) {
        return;
    } else {
        if (row > m_limits.maxDataRows && !isBlank(text))
            throw SheetError(QStringLiteral("表格超过 %1 行，请分成几个文件导入").arg(m_limits.maxDataRows));
        if (++m_cellCount > m_limits.maxCells)
            tooManyCells();
    }
    m_charCount += text.size();
    if (m_charCount > m_limits.maxKeptChars)
        refuseTooMuchText(m_limits.maxKeptChars);
    if (row != m_openRow) {
        endRow();
        m_openRow = row;
    }
    m_cells.addField(text);
    m_columns.push_back(std::uint16_t(column));
}

void SheetGrid::endRow()
{
    if (m_openRow < 0)
        return;
    m_cells.endRow();
    m_rowIndex.push_back(m_openRow);
    m_openRow = -1;
}

SheetTable SheetGrid::table()
{
    endRow();
    SheetTable table;
    if (m_rowIndex.empty())
        return table;
    // Later cells at a position replace earlier ones; the table's width ends at the last
    // non-blank cell, its rows at the last row with one.
    int width = 0;
    int lastRow = 0;
    std::size_t cell = 0;
    for (int r = 0; r < m_cells.rowCount(); ++r) {
        const int limit = m_rowIndex[std::size_t(r)] == 0 ? m_limits.maxColumns : columnLimit();
        for (int f = 0; f < m_cells.fieldCount(r); ++f, ++cell) {
            const int column = m_columns[cell];
            if (column < limit && !isBlank(m_cells.field(r, f))) {
                width = std::max(width, column + 1);
                lastRow = std::max(lastRow, m_rowIndex[std::size_t(r)]);
            }
        }
    }
    if (qint64(lastRow) * width > m_limits.maxCells)
        tooManyCells();

    // Lays the cells of stored row r out by column, `width` wide; later cells win.
    std::vector<QStringView> placed;
    std::size_t firstCell = 0;
    const auto place = [&](int r) {
        placed.assign(std::size_t(width), QStringView());
        for (int f = 0; f < m_cells.fieldCount(r); ++f) {
            const int column = m_columns[firstCell + std::size_t(f)];
            if (column < width)
                placed[std::size_t(column)] = m_cells.field(r, f);
        }
        firstCell += std::size_t(m_cells.fieldCount(r));
    };

    int stored = 0;
    if (m_rowIndex.front() == 0)
        place(stored++);
    else
        placed.assign(std::size_t(width), QStringView());
    for (int c = 0; c < width; ++c) {
        const QString heading = placed[std::size_t(c)].trimmed().toString();
        table.columns << (heading.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : heading);
    }
    for (int sheetRow = 1; sheetRow <= lastRow; ++sheetRow) {
        const bool hasCells = stored < m_cells.rowCount() && m_rowIndex[std::size_t(stored)] == sheetRow;
        if (hasCells)
            place(stored++);
        for (int c = 0; c < width; ++c)
            table.rows.addCell(hasCells ? placed[std::size_t(c)] : QStringView());
        table.rows.endRow();
    }
    return table;
}

} // namespace sheet
