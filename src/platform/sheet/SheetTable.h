#pragma once

#include "SheetLimits.h"
#include "platform/text/TextTable.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <vector>

namespace sheet {

// The data rows of a worksheet, their texts held compactly (text::TextTable): a sheet of
// 200,000 rows by 20 columns takes its text and a few bytes a cell, not a string object a
// cell. Rows are appended whole, or cell by cell and ended with endRow().
class SheetRows
{
public:
    SheetRows() = default;
    SheetRows(std::initializer_list<QStringList> rows);
    SheetRows(const std::vector<QStringList>& rows);

    std::size_t size() const { return std::size_t(m_table.rowCount()); }
    bool empty() const { return m_table.rowCount() == 0; }
    // The row's cells as a list, made on each call.
    QStringList operator[](std::size_t row) const { return m_table.fields(int(row)); }
    QStringList at(std::size_t row) const { return m_table.fields(int(row)); }
    QStringList back() const { return m_table.fields(m_table.rowCount() - 1); }

    void push_back(const QStringList& row) { m_table.appendRow(row); }
    void addCell(QStringView text) { m_table.addField(text); }
    void endRow() { m_table.endRow(); }

    friend bool operator==(const SheetRows& a, const SheetRows& b);

    // Walks the rows, each made as a list when it is reached.
    class const_iterator
    {
    public:
        const_iterator(const SheetRows* rows, std::size_t row) : m_rows(rows), m_row(row) {}
        QStringList operator*() const { return (*m_rows)[m_row]; }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const SheetRows* m_rows;
        std::size_t m_row;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    text::TextTable m_table;
};

// One worksheet as the imports see it: the column names from the first row, then the data
// rows in order, every cell a text and every row exactly columns.size() cells long.
struct SheetTable
{
    QStringList columns;
    SheetRows rows;
    // The workbook counts date serials from 1904-01-01 (set by the readers), so a plain
    // number cell holding a date serial can be read as the sheet meant it.
    bool date1904 = false;

    // The first column of that name (names compare exactly), or -1.
    int columnIndex(const QString& name) const { return columns.indexOf(name); }

    // Builds a table from the cell texts of a sheet, row 0 holding the headings. A blank
    // heading is named "F<n>" (n counted from 1); rows after the last non-blank row are
    // dropped, blank rows between data rows stay. Cells beyond the limits are dropped or
    // refused as SheetGrid does (throws SheetError).
    static SheetTable fromGrid(const std::vector<QStringList>& grid, const SheetLimits& limits = {});
};

} // namespace sheet
