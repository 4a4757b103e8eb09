#pragma once

#include <cstdint>

namespace sheet {

// What a spreadsheet may hold before it is refused. Honest sheets of up to 200,000 rows by
// 20 columns are read in full; the limits keep a hostile file from taking gigabytes or
// minutes: memory stays bounded by the cells kept, time by the bytes a part may inflate to.
namespace limits {

// Data rows below the headings; a sheet with content further down is refused, naming this.
inline constexpr int MaxDataRows = 200'000;
// Cells kept for one worksheet (data rows × columns of the table, and non-blank data cells
// read): 200,000 rows of 20 columns.
inline constexpr std::int64_t MaxCells = 4'000'000;
// Columns of the table; cells further right than the headings' width plus ColumnMargin
// are not read (they have no heading to be mapped by).
inline constexpr int MaxColumns = 1024;
inline constexpr int ColumnMargin = 32;
// Positions a sheet may name (the largest .xlsx grid).
inline constexpr int MaxSheetRows = 1'048'576;
inline constexpr int MaxSheetColumns = 16'384;

// Inflated sizes of the parts of an .xlsx file. A part may inflate to its size below
// whatever its compression; beyond that only to MaxInflateRatio times its compressed size
// (spreadsheet XML packs about ten to one; a bomb packs a thousand to one), and never past
// MaxPartBytes.
inline constexpr std::int64_t MaxWorksheetBytes = 64ll * 1024 * 1024;
inline constexpr std::int64_t MaxSharedStringsBytes = 64ll * 1024 * 1024;
inline constexpr std::int64_t MaxOtherPartBytes = 8ll * 1024 * 1024;
inline constexpr std::int64_t MaxInflateRatio = 100;
inline constexpr std::int64_t MaxPartBytes = 1024ll * 1024 * 1024;
// Entries of the archive, shared strings (no more than cells can use) and cell styles.
inline constexpr std::int64_t MaxZipEntries = 10'000;
inline constexpr std::int64_t MaxSharedStrings = MaxCells + MaxColumns; // the cells and the headings
inline constexpr std::int64_t MaxStyles = 100'000;
// Characters of one text in a part (a cell, a shared string): what a spreadsheet program
// lets a cell hold.
inline constexpr std::int64_t MaxTextChars = 32'767;
// Characters kept of a sheet's cells, and of a workbook's shared strings: 32 a cell of
// 200,000 × 20, and a quarter of a gigabyte in memory for each.
inline constexpr std::int64_t MaxKeptChars = 128ll * 1024 * 1024;

} // namespace limits
} // namespace sheet
