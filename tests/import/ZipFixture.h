#pragma once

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
// xlsxParts() without the parts that `streamed` replaces by name.
ZipParts withoutParts(ZipParts parts, const QList<StreamedPart>& streamed);

// The pieces for 0 to count - 1 joined, for sheets of many rows or cells.
QByteArray repeated(int count, const std::function<QByteArray(int)>& piece);

// A heading row with "学员姓名" in A1.
inline const QByteArray HeadingRow = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>学员姓名</t></is></c></row>";

// Hostile workbooks that the tests and the benchmark both read: one cell at XFD on each of
// 200,001 rows below the headings; one shared string more than a workbook may hold; more
// small cells than a table may hold; a sheet that inflates past its limit.
ZipParts cellAtXfdOnManyRows();
ZipParts sharedStringsBomb();
ZipParts cellBomb();
ZipParts inflatedSheetBomb();
