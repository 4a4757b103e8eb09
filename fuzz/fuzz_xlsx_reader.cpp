#include "ZipFixture.h"
#include "platform/sheet/SheetLimits.h"
#include "platform/sheet/Workbook.h"

#include <QByteArrayList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The input is the XML parts of a workbook separated by "\n=====\n", in this order: the
// sheet, the shared strings, the styles, the workbook, its relationships; a part the input
// does not give keeps the one of a small valid workbook. The harness zips them into an
// .xlsx file and reads it whole: it must be refused with SheetError or give tables that
// keep the reader's limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("fuzz.xlsx"));

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArrayList pieces;
    qsizetype from = 0;
    const QByteArray separator = "\n=====\n";
    for (;;) {
        const qsizetype at = input.indexOf(separator, from);
        pieces << input.mid(from, at < 0 ? -1 : at - from);
        if (at < 0 || pieces.size() == 5)
            break;
        from = at + separator.size();
    }
    ZipParts parts = xlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>学员姓名</t></si>");
    const char* names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml",
                           "xl/_rels/workbook.xml.rels"};
    for (int i = 0; i < pieces.size(); ++i) {
        const QString name = QString::fromLatin1(names[i]);
        bool replaced = false;
        for (auto& part : parts)
            if (part.first == name) {
                part.second = pieces[i];
                replaced = true;
            }
        if (!replaced)
            parts.append({name, pieces[i]});
    }
    if (!writeZipFixture(path, parts))
        std::abort();

    try {
        auto book = sheet::openWorkbook(path);
        for (const QString& name : book->sheetNames()) {
            const sheet::SheetTable table = book->readSheet(name);
            const sheet::SheetLimits limits;
            if (table.columns.size() > limits.maxColumns || qint64(table.rows.size()) * table.columns.size() > limits.maxCells)
                std::abort();
            for (const QStringList& row : table.rows)
                if (row.size() != table.columns.size())
                    std::abort();
        }
    } catch (const sheet::SheetError&) {
    }
    return 0;
}
