#include "ZipFixture.h"

#include "platform/sheet/SheetLimits.h"

#include <algorithm>
#include <cstring>

#include <zip.h>

namespace {

const QByteArray MainNamespace = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// The state of one streamed part while libzip reads it.
struct PartReader
{
    explicit PartReader(const StreamedPart* p) : part(p) { zip_error_init(&error); }
    ~PartReader() { zip_error_fini(&error); }
    const StreamedPart* part;
    int next = 0;
    QByteArray pending;
    qsizetype offset = 0;
    zip_error_t error;
};

zip_int64_t readPart(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* r = static_cast<PartReader*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        r->next = 0;
        r->pending.clear();
        r->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        while (r->offset == r->pending.size() && r->next < r->part->count) {
            r->pending = r->part->piece(r->next++);
            r->offset = 0;
        }
        const zip_int64_t n = std::min<zip_int64_t>(zip_int64_t(length), r->pending.size() - r->offset);
        std::memcpy(data, r->pending.constData() + r->offset, std::size_t(n));
        r->offset += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&r->error, data, length);
    case ZIP_SOURCE_FREE:
        delete r;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// A part of `count` inner pieces between an opening and a closing text.
StreamedPart wrapped(const QString& name, const QByteArray& opening, int count, const std::function<QByteArray(int)>& inner,
                     const QByteArray& closing)
{
    return {name, count + 2, [=](int i) {
                if (i == 0)
                    return opening;
                return i == count + 1 ? closing : inner(i - 1);
            }};
}

} // namespace

ZipParts xlsxParts(const QByteArray& sheetData, const QByteArray& sharedItems, const QString& sheetTarget)
{
    const QByteArray& main = MainNamespace;
    ZipParts parts{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook " + main
             + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
               "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\""
             + sheetTarget.toUtf8() + "\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<?xml version=\"1.0\"?><worksheet " + main + "><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    if (!sharedItems.isEmpty())
        parts.append({QStringLiteral("xl/sharedStrings.xml"), "<?xml version=\"1.0\"?><sst " + main + ">" + sharedItems + "</sst>"});
    return parts;
}

bool writeZipFixture(const QString& path, const ZipParts& parts, const QList<StreamedPart>& streamed)
{
    int error = 0;
    zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    for (const StreamedPart& part : streamed) {
        zip_source_t* source = zip_source_function(zip, readPart, new PartReader(&part));
        const zip_int64_t index = source ? zip_file_add(zip, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        // Large parts are packed fast: the tests make many megabytes.
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    return zip_close(zip) == 0;
}

StreamedPart streamedSheet(int count, const std::function<QByteArray(int)>& rows)
{
    return wrapped(QStringLiteral("xl/worksheets/sheet1.xml"),
                   "<?xml version=\"1.0\"?><worksheet " + MainNamespace + "><sheetData>", count, rows,
                   "</sheetData></worksheet>");
}

StreamedPart streamedSharedStrings(int count, const std::function<QByteArray(int)>& items)
{
    return wrapped(QStringLiteral("xl/sharedStrings.xml"), "<?xml version=\"1.0\"?><sst " + MainNamespace + ">", count,
                   items, "</sst>");
}

bool writeStreamedWorkbook(const QString& path, const QList<StreamedPart>& streamed)
{
    ZipParts parts = xlsxParts({});
    for (const StreamedPart& s : streamed)
        parts.removeIf([&](const QPair<QString, QByteArray>& p) { return p.first == s.name; });
    return writeZipFixture(path, parts, streamed);
}

QByteArray repeated(int count, const std::function<QByteArray(int)>& piece)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece(i);
    return out;
}

sheet::SheetLimits hundredthLimits()
{
    sheet::SheetLimits limits;
    limits.maxDataRows /= 100;
    limits.maxCells /= 100;
    limits.maxWorksheetBytes /= 100;
    limits.maxSharedStringsBytes /= 100;
    limits.maxOtherPartBytes /= 100;
    limits.maxPartBytes /= 100;
    limits.maxStyles /= 100;
    limits.maxKeptChars /= 100;
    return limits;
}

ZipParts cellAtXfdOnManyRows(const sheet::SheetLimits& limits)
{
    return xlsxParts(HeadingRow + repeated(limits.maxDataRows + 1, [](int i) {
                         const QByteArray r = QByteArray::number(i + 2);
                         return "<row r=\"" + r + "\"><c r=\"XFD" + r + "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
                     }));
}

ZipParts sharedStringsBomb(const sheet::SheetLimits& limits)
{
    return xlsxParts(HeadingRow, repeated(int(limits.maxSharedStrings()) + 1, [](int) { return QByteArray("<si><t/></si>"); }));
}

ZipParts cellBomb(const sheet::SheetLimits& limits)
{
    const int columns = 40;
    const QByteArray cells = repeated(columns, [](int) { return QByteArray("<c><v>1</v></c>"); });
    return xlsxParts(repeated(int(limits.maxCells / columns) + 2, [&](int) { return "<row>" + cells + "</row>"; }));
}

ZipParts inflatedSheetBomb(const sheet::SheetLimits& limits)
{
    return xlsxParts(HeadingRow + repeated(int(limits.maxWorksheetBytes / 1000), [](int) {
                         return "<row><c t=\"inlineStr\"><is><t>" + QByteArray(970, 'a') + "</t></is></c></row>";
                     }));
}

namespace {

// `length` bytes of `piece` repeated, in pieces of about a megabyte, after `head`.
StreamedPart sheetOfRepeats(const QByteArray& head, const QByteArray& piece, qint64 length)
{
    const QByteArray block = piece.repeated(std::max<qsizetype>(1, (1 << 20) / piece.size()));
    const int blocks = int(length / block.size());
    const QByteArray rest = piece.repeated((length % block.size()) / piece.size());
    return streamedSheet(blocks + 2, [=](int i) { return i == 0 ? HeadingRow + head : i <= blocks ? block : rest; });
}

} // namespace

StreamedPart longRunSheet(const QByteArray& prefix, char fill, qint64 length, const QByteArray& suffix)
{
    StreamedPart part = sheetOfRepeats(prefix, QByteArray(1, fill), length);
    const auto body = part.piece;
    const int last = part.count - 1; // the closing text of the part
    part.piece = [=](int i) { return i == last ? suffix + body(i) : body(i); };
    return part;
}

StreamedPart variedWhitespaceBomb(qint64 variedBytes, const QByteArray& tail, qint64 tailBytes)
{
    QByteArray varied;
    quint32 seed = 12345;
    while (varied.size() < variedBytes) {
        varied += "<x/>";
        for (int i = 0; i < 252; ++i) {
            seed = seed * 1103515245u + 12345u;
            varied += " \t\r\n"[(seed >> 16) % 4];
        }
    }
    return sheetOfRepeats(varied, tail, tailBytes);
}
