// Hostile spreadsheets against the readers: how long each takes to be refused (or read)
// and the process's peak memory after it ("peak_rss_mb"; run one case per process with
// --benchmark_filter for a figure of that case alone). The .xls case starts this program
// as its reader process. Among them, files of a few megabytes that inflate to gigabytes:
// one token of 2.5 GB (spaces, or the text of a cell), and 40 MB of assorted whitespace
// that lets the part inflate to 1 GB followed by one run of spaces or by small elements;
// and how long a read takes to honour a stop asked for a second into it ("cancel_delay_ms").
//
// Honest large sheets: 200,000 rows × 20 columns written as openpyxl writes them (inline
// strings) and as Excel does (shared strings), read whole, beside a baseline that is the
// bare libraries doing the same work and nothing more: libzip inflating the same parts and
// QXmlStreamReader stepping through every token, keeping nothing. For one figure a case:
//   /usr/bin/time -v bench_sheet_reader --benchmark_filter='LargeSheet/inline/iter'
#include "LargeSheetFixture.h"
#include "ZipFixture.h"
#include "platform/sheet/SheetReaderProcess.h"
#include "platform/sheet/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <zip.h>
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <sys/resource.h>
#include <thread>

namespace {

void readWhole(const QString& path)
{
    try {
        auto book = sheet::openWorkbook(path);
        for (const QString& name : book->sheetNames())
            benchmark::DoNotOptimize(book->readSheet(name));
    } catch (const sheet::SheetError&) {
    }
}

void reportPeak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

void run(benchmark::State& state, const ZipParts& parts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.xlsx"));
    writeZipFixture(path, parts);
    for (auto _ : state)
        readWhole(path);
    reportPeak(state);
}

void BM_RelationshipAboveRoot(benchmark::State& state)
{
    run(state, xlsxParts(HeadingRow, {}, QStringLiteral("../../x.xml")));
}

void BM_CellAtXfdOnManyRows(benchmark::State& state)
{
    run(state, cellAtXfdOnManyRows());
}

void BM_BlankCellAtXfdOnLastRow(benchmark::State& state)
{
    run(state, xlsxParts(HeadingRow + "<row r=\"1048575\"><c r=\"XFD1048575\" s=\"0\"/></row>"));
}

void BM_SharedStringsBomb(benchmark::State& state)
{
    run(state, sharedStringsBomb());
}

void BM_CellBomb(benchmark::State& state)
{
    run(state, cellBomb());
}

void BM_InflatedSizeBomb(benchmark::State& state)
{
    run(state, inflatedSheetBomb());
}

constexpr qint64 GiB = 1024ll * 1024 * 1024;
const QByteArray InlineCell = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>";

// The inflation bombs, written once per process.
const QString& bombFile(int which)
{
    static QTemporaryDir dir;
    static QString paths[4];
    QString& path = paths[which];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bomb%1.xlsx").arg(which));
        const StreamedPart sheet = which == 0   ? longRunSheet({}, ' ', 5 * GiB / 2, {})
                                   : which == 1 ? longRunSheet(InlineCell, 'a', 5 * GiB / 2, "</t></is></c></row>")
                                   : which == 2 ? variedWhitespaceBomb(40ll << 20, " ", 5 * GiB / 4)
                                                : variedWhitespaceBomb(40ll << 20, "<x/>", 5 * GiB / 4);
        if (!writeStreamedWorkbook(path, {sheet}))
            path.clear();
    }
    return path;
}

void BM_InflationBomb(benchmark::State& state, int which)
{
    const QString& path = bombFile(which);
    for (auto _ : state)
        readWhole(path);
    state.counters["file_mb"] = double(QFileInfo(path).size()) / (1 << 20);
    reportPeak(state);
}

constexpr int LargeRows = 200'000;
constexpr int LargeColumns = 20;

// The large files, written once per process.
const QString& largeFile(bool sharedStrings)
{
    static QTemporaryDir dir;
    static QString paths[2];
    QString& path = paths[sharedStrings ? 1 : 0];
    if (path.isEmpty()) {
        path = dir.filePath(sharedStrings ? QStringLiteral("excel.xlsx") : QStringLiteral("openpyxl.xlsx"));
        if (!(sharedStrings ? writeSharedStringSheet(path, LargeRows, LargeColumns)
                            : writeInlineStringSheet(path, LargeRows, LargeColumns)))
            path.clear();
    }
    return path;
}

void BM_LargeSheet(benchmark::State& state, bool sharedStrings)
{
    const QString& path = largeFile(sharedStrings);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto book = sheet::openWorkbook(path);
        const sheet::SheetTable t = book->readSheet(book->sheetNames().front());
        rows = t.rows.size();
    }
    if (rows != std::size_t(LargeRows))
        state.SkipWithError("the sheet was not read whole");
    state.counters["rows"] = double(rows);
    reportPeak(state);
}

// A stop asked from another thread a second into the read, as 取消 does: the time until the
// read has ended.
void BM_CancelDelay(benchmark::State& state, const QString& (*file)())
{
    const QString& path = file();
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        std::atomic<qint64> askedAt{0};
        QElapsedTimer clock;
        clock.start();
        std::thread asker([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            askedAt = clock.nsecsElapsed();
            cancel = true;
        });
        const sheet::ReadProgress progress = [&](qint64, qint64) { return !cancel.load(); };
        try {
            auto book = sheet::openWorkbook(path, progress);
            for (const QString& name : book->sheetNames())
                book->readSheet(name, progress);
        } catch (const std::exception&) {
        }
        const qint64 endedAt = clock.nsecsElapsed();
        asker.join();
        if (cancel)
            worst = std::max(worst, double(endedAt - askedAt) / 1e6);
        else
            state.SkipWithError("the read ended before the stop was asked");
    }
    state.counters["cancel_delay_ms"] = worst;
    reportPeak(state);
}

// An entry inflated by libzip as a device for QXmlStreamReader.
class EntryDevice : public QIODevice
{
public:
    explicit EntryDevice(zip_file_t* file) : m_file(file) { open(QIODevice::ReadOnly); }
    ~EntryDevice() override { zip_fclose(m_file); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return zip_fread(m_file, data, zip_uint64_t(maxSize)); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
};

qint64 tokens(zip_t* zip, const char* name)
{
    zip_file_t* file = zip_fopen(zip, name, 0);
    if (!file)
        return 0;
    EntryDevice device(file);
    QXmlStreamReader xml(&device);
    qint64 n = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++n;
    }
    return n;
}

void BM_LargeSheetBaseline(benchmark::State& state, bool sharedStrings)
{
    const QString& path = largeFile(sharedStrings);
    for (auto _ : state) {
        zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_RDONLY, nullptr);
        qint64 n = tokens(zip, "xl/worksheets/sheet1.xml");
        if (sharedStrings)
            n += tokens(zip, "xl/sharedStrings.xml");
        benchmark::DoNotOptimize(n);
        zip_discard(zip);
    }
    reportPeak(state);
}

void BM_XlsThroughReaderProcess(benchmark::State& state)
{
    for (auto _ : state)
        readWhole(QStringLiteral(SR_SOURCE_DIR "/tests/fixtures/import/freexl-iconv-fault.xls"));
}

} // namespace

BENCHMARK(BM_RelationshipAboveRoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellAtXfdOnManyRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlankCellAtXfdOnLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedStringsBomb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CellBomb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflatedSizeBomb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InflationBomb, spaces, 0)->Name("InflationBomb/spaces_2_5GB")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InflationBomb, text, 1)->Name("InflationBomb/text_2_5GB")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InflationBomb, varied, 2)->Name("InflationBomb/varied_then_spaces")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InflationBomb, elements, 3)->Name("InflationBomb/varied_then_elements")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CancelDelay, elements, []() -> const QString& { return bombFile(3); })
    ->Name("CancelDelay/varied_then_elements")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CancelDelay, inline, []() -> const QString& { return largeFile(false); })
    ->Name("CancelDelay/large_inline")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XlsThroughReaderProcess)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LargeSheet, inline, false)->Name("LargeSheet/inline")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LargeSheetBaseline, inline, false)->Name("LargeSheet/inline/baseline")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LargeSheet, shared, true)->Name("LargeSheet/shared")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LargeSheetBaseline, shared, true)->Name("LargeSheet/shared/baseline")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], sheet::ReadSheetOption) == 0)
        return sheet::runSheetReader(argc, argv);
    QCoreApplication app(argc, argv);
    sheet::setSheetReaderProgram(QCoreApplication::applicationFilePath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
