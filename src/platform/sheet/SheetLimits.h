#pragma once

#include <cstdint>

namespace sheet {

// Positions a sheet may name (the largest .xlsx grid): facts of the file format.
namespace limits {
inline constexpr int MaxSheetRows = 1'048'576;
inline constexpr int MaxSheetColumns = 16'384;
} // namespace limits

// What a spreadsheet may hold before it is refused. Honest sheets of up to 200,000 rows by
// 20 columns are read in full; the limits keep a hostile file from taking gigabytes or
// minutes: memory stays bounded by the cells kept and the longest token, time by the bytes
// a part may inflate to. The readers take them as a value, so a test can read a small file
// under lower limits along the same path.
struct SheetLimits
{
    // Data rows below the headings; a sheet with content further down is refused, naming this.
    int maxDataRows = 200'000;
    // Cells kept for one worksheet (data rows × columns of the table, and non-blank data
    // cells read): 200,000 rows of 20 columns.
    std::int64_t maxCells = 4'000'000;
    // Columns of the table; cells further right than the headings' width plus columnMargin
    // are not read (they have no heading to be mapped by).
    int maxColumns = 1024;
    int columnMargin = 32;

    // Inflated sizes of the parts of an .xlsx file. A part may inflate to its size below
    // whatever its compression; beyond that only to maxInflateRatio times its compressed
    // size (spreadsheet XML packs about ten to one; a bomb packs a thousand to one), and
    // never past maxPartBytes.
    std::int64_t maxWorksheetBytes = 64ll * 1024 * 1024;
    std::int64_t maxSharedStringsBytes = 64ll * 1024 * 1024;
    std::int64_t maxOtherPartBytes = 8ll * 1024 * 1024;
    std::int64_t maxInflateRatio = 100;
    std::int64_t maxPartBytes = 1024ll * 1024 * 1024;
    // Entries of the archive and cell styles.
    std::int64_t maxZipEntries = 10'000;
    std::int64_t maxStyles = 100'000;
    // Characters of one text in a part (a cell, a shared string): what a spreadsheet
    // program lets a cell hold.
    std::int64_t maxTextChars = 32'767;
    // Characters kept of a sheet's cells, and of a workbook's shared strings: 32 a cell of
    // 200,000 × 20, and a quarter of a gigabyte in memory for each.
    std::int64_t maxKeptChars = 128ll * 1024 * 1024;

    // Shared strings: no more than the cells and the headings can use.
    std::int64_t maxSharedStrings() const { return maxCells + maxColumns; }
    // Bytes of one run of a part between two '<' (a tag with its attributes and the text
    // or whitespace after it): the longest text a cell holds, every character written as
    // a character reference ("&#65535;", 8 bytes), and room for the tag. The XML reader
    // holds a whole token in memory, so a longer run is refused before it is read.
    std::int64_t maxRunBytes() const { return 8 * maxTextChars + 64 * 1024; }
};

} // namespace sheet
