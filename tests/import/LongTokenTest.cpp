#include "ZipFixture.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XlsxWorkbook.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Tokens far longer than any honest file holds, from files that pack a thousand to one:
// refused as soon as a run passes its bound, before the XML reader holds it, and a read
// inside a long token or a long inflation stops when its progress says so.

using sheet::SheetError;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 HugeRun = 4 * MiB; // a dozen times the bound, packed to some 16 KB
// Assorted whitespace that packs to enough for the part to inflate to the largest a part may.
constexpr qint64 VariedBytes = 256 * 1024;

const QByteArray InlineCell = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>";
const QByteArray InlineCellEnd = "</t></is></c></row>";

// A workbook whose sheet is `sheet`.
bool writeWorkbook(const QString& path, const StreamedPart& sheet)
{
    return writeStreamedWorkbook(path, {sheet});
}

// A workbook whose shared strings hold one item: a run of `sharedRun` bytes 'a'.
bool writeLongSharedString(const QString& path, qint64 sharedRun)
{
    const int pieces = int(sharedRun / MiB);
    const StreamedPart strings = streamedSharedStrings(pieces + 2, [pieces](int i) {
        return i == 0 ? QByteArray("<si><t>") : i <= pieces ? QByteArray(MiB, 'a') : QByteArray("</t></si>");
    });
    return writeZipFixture(path, xlsxParts(HeadingRow), {strings});
}

// What a read of the whole workbook came to, and how far its progress heard it got.
struct Outcome
{
    QString refusal;
    bool cancelled = false;
    qint64 furthest = 0; // the most bytes of a part reported inflated
    int callsAfterStop = 0;
};

// Reads the workbook whole; the progress says stop once a part is past `stopAt` bytes.
Outcome readWhole(const QString& path, const sheet::SheetLimits& limits, qint64 stopAt = -1)
{
    Outcome out;
    bool stopped = false;
    const sheet::ReadProgress progress = [&](qint64 done, qint64) {
        out.callsAfterStop += stopped ? 1 : 0;
        out.furthest = std::max(out.furthest, done);
        stopped = stopped || (stopAt >= 0 && done > stopAt);
        return !stopped;
    };
    try {
        sheet::XlsxWorkbook book(path, progress, limits);
        for (const QString& name : book.sheetNames())
            book.readSheet(name, progress);
    } catch (const SheetError& e) {
        out.refusal = QString::fromStdString(e.what());
    } catch (const sheet::ReadCancelled&) {
        out.cancelled = true;
    }
    return out;
}

} // namespace

TEST(HostileXlsx, LongRunsAreRefusedAsSoonAsTheyPassTheirBound)
{
    sheet::SheetLimits limits = hundredthLimits();
    limits.maxPartBytes = MiB;
    const qint64 bound = limits.maxRunBytes();
    // A piece of the part the reader may inflate past the bound before it looks.
    const qint64 piece = 64 * 1024;
    const QByteArray splitAsk = QStringLiteral("请分成几个文件导入").toUtf8();
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> write;
        qint64 before; // bytes of the part before the long run, at most
        const char* refusal;
    } cases[] = {
        {"spaces between elements", [](const QString& p) { return writeWorkbook(p, longRunSheet({}, ' ', HugeRun, {})); },
         4 * 1024, "连续内容"},
        {"text of a cell",
         [](const QString& p) { return writeWorkbook(p, longRunSheet(InlineCell, 'a', HugeRun, InlineCellEnd)); }, 4 * 1024,
         "连续内容"},
        {"an attribute of '>'",
         [](const QString& p) { return writeWorkbook(p, longRunSheet("<row r=\"2\" x=\"", '>', HugeRun, "\"/>")); },
         4 * 1024, "连续内容"},
        {"a shared string", [](const QString& p) { return writeLongSharedString(p, HugeRun); }, 4 * 1024, "连续内容"},
        // Assorted whitespace lets the part inflate to the largest a part may, then one run.
        {"varied whitespace, then spaces",
         [](const QString& p) { return writeWorkbook(p, variedWhitespaceBomb(VariedBytes, " ", HugeRun)); },
         VariedBytes + 4 * 1024, "连续内容"},
        // ... or many small tokens up to that size: refused at it, as a hostile file.
        {"varied whitespace, then small elements",
         [&](const QString& p) { return writeWorkbook(p, variedWhitespaceBomb(VariedBytes, "<x/>", limits.maxPartBytes)); },
         limits.maxPartBytes - bound, "表格内容解压后超过 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const QString path = folder.file(QStringLiteral("long.xlsx"));
        ASSERT_TRUE(c.write(path));
        const Outcome out = readWhole(path, limits);
        EXPECT_TRUE(out.refusal.contains(QString::fromUtf8(c.refusal))) << out.refusal.toStdString();
        EXPECT_FALSE(out.refusal.contains(QString::fromUtf8(splitAsk))) << out.refusal.toStdString();
        // Its progress heard of the run while it was inflated, and it stopped within a
        // piece of the bound: the reader never held more of it.
        EXPECT_GT(out.furthest, c.before);
        EXPECT_LE(out.furthest, c.before + bound + piece);
    }
}

// 取消 is honoured inside a token as long as a bound allows, and inside one of the parts
// read when the file is opened.
TEST(HostileXlsx, AReadStopsInsideALongTokenWhenItsProgressSaysSo)
{
    sheet::SheetLimits limits;
    limits.maxTextChars = 8 * MiB; // runs up to 64 MiB are allowed
    const qint64 stopAt = MiB;
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> write;
    } cases[] = {
        {"spaces between elements", [](const QString& p) { return writeWorkbook(p, longRunSheet({}, ' ', HugeRun, {})); }},
        {"text of a cell",
         [](const QString& p) { return writeWorkbook(p, longRunSheet(InlineCell, 'a', HugeRun, InlineCellEnd)); }},
        {"a shared string", [](const QString& p) { return writeLongSharedString(p, HugeRun); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder folder;
        const QString path = folder.file(QStringLiteral("long.xlsx"));
        ASSERT_TRUE(c.write(path));
        const Outcome out = readWhole(path, limits, stopAt);
        EXPECT_TRUE(out.cancelled) << out.refusal.toStdString();
        EXPECT_EQ(out.callsAfterStop, 0);
        EXPECT_LT(out.furthest, HugeRun / 2);
    }
}
