#pragma once

#include "platform/sheet/SheetLimits.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// Parts of a zip archive by their names inside it, in the order they are stored.
using ZipParts = QList<QPair<QString, QByteArray>>;

// The parts of a workbook with one sheet "Sheet1": `sheetData` goes inside the sheet's
// <sheetData>, `sharedItems` (when not empty) inside the shared strings' <sst>; the
// relationship of the sheet points at `sheetTarget`.
ZipParts xlsxParts(const QByteArray& sheetData, const QByteArray& sharedItems = {},
                   const QString& sheetTarget = QStringLiteral("worksheets/sheet1.xml"));

// A part made piece by piece while the archive is compressed, `piece(i)` for i from 0 to
// count - 1, so a part of many megabytes never sits in memory whole.
struct StreamedPart
{
    QString name;
    int count = 0;
    std::function<QByteArray(int)> piece;
};

// Writes the parts, then the streamed parts, as a deflated zip archive; false when it failed.
bool writeZipFixture(const QString& path, const ZipParts& parts, const QList<StreamedPart>& streamed = {});

// The worksheet part of xlsxParts() streamed: its <sheetData> holds rows(0) to rows(count - 1).
StreamedPart streamedSheet(int count, const std::function<QByteArray(int)>& rows);
// The shared strings part streamed: its <sst> holds items(0) to items(count - 1).
StreamedPart streamedSharedStrings(int count, const std::function<QByteArray(int)>& items);
// Writes xlsxParts() with the streamed parts in place of those of the same name (the
// worksheet); false when it failed.
bool writeStreamedWorkbook(const QString& path, const QList<StreamedPart>& streamed);

// The pieces for 0 to count - 1 joined, for sheets of many rows or cells.
QByteArray repeated(int count, const std::function<QByteArray(int)>& piece);

// A heading row with "学员姓名" in A1.
inline const QByteArray HeadingRow = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>学员姓名</t></is></c></row>";

// The reader's limits scaled down a hundredfold in rows, cells, kept characters and bytes
// (the inflate ratio and a cell's text stay as they are): the tests read sheets a hundredth
// of the real sizes along the same path, so a fault at the real limits shows at these.
sheet::SheetLimits hundredthLimits();

// Hostile workbooks that the tests and the benchmark both read, sized by the limits they
// are read under (the tests read them small under lower limits, the benchmark at the real
// ones): one cell at XFD on each of one row more than the limit below the headings; one
// shared string more than a workbook may hold; more small cells than a table may hold; a
// sheet that inflates past its limit.
ZipParts cellAtXfdOnManyRows(const sheet::SheetLimits& limits = {});
ZipParts sharedStringsBomb(const sheet::SheetLimits& limits = {});
ZipParts cellBomb(const sheet::SheetLimits& limits = {});
ZipParts inflatedSheetBomb(const sheet::SheetLimits& limits = {});

// Worksheets that inflate hugely from a small file (a run of one byte packs a thousand to
// one), streamed so they never sit in memory: the heading row, then `prefix`, one run of
// `length` bytes `fill`, then `suffix` inside <sheetData>.
StreamedPart longRunSheet(const QByteArray& prefix, char fill, qint64 length, const QByteArray& suffix);
// The heading row, then `variedBytes` of empty elements each followed by a short run of
// assorted whitespace (which packs only about four to one, so the part's packed size allows
// it to inflate a hundred times that), then `tail` repeated to `tailBytes`: a run of spaces
// (one huge token) or empty elements (a huge part of small tokens).
StreamedPart variedWhitespaceBomb(qint64 variedBytes, const QByteArray& tail, qint64 tailBytes);
