// 500 receipts of five lines each on the sample layout into one PDF: prepared and painted
// through the report layer, beside the same text items painted straight through QPainter
// into QPdfWriter. peak_rss_MB is the process's peak, so run one benchmark per process
// (--benchmark_filter=Layer, then =Direct) to read each one's memory.
#include "core/ReportFunctions.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFonts.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "receipts/reports/ReceiptDatasets.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Each receipt fills one page, so the PDFs hold 500 pages and `prepareAll` must yield exactly this
// many pages.
const int kReceipts = 500;
const int kLinesPerReceipt = 5;
// Painter units work out to 1200 / 25.4 / 100 ≈ 0.4724 device dots per 0.01 mm, the unit of
// `DirectItem::rect`.
const int kPdfResolution = 1200;

QString sampleLayoutPath()
{
    // The layout is found beside the source file through `__FILE__`, so the benchmark needs the
    // source tree where it was built.
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../resources/Print_bak/Sample.fr3"));
}

// Keeps the text after the last " as " of each comma-separated entry, or the whole entry when it
// has none; for example "h.x as 名称" gives "名称".
QStringList fieldNames(const QString& selectList)
{
    QStringList names;
    for (const QString& f : selectList.split(QLatin1Char(',')))
        names << f.section(QStringLiteral(" as "), -1);
    return names;
}

// A fully filled receipt: every header field and five lines with all their fields.
QList<report::ReportDataset> receiptDatasets(int number)
{
    // Function statics, so the two name lists are split once and reused for all 500 receipts.
    static const QStringList headerNames = fieldNames(ReceiptHeaderFieldList());
    static const QStringList lineNames = fieldNames(ReceiptLineFieldList());
    // Its ten characters line up by index with `digitFields`: 百 (index 5) gets '1', 十 '2', 元 '5',
    // and 角 and 分 '0'. This agrees with the 125.0 total and with the five lines of 25.0.
    const QString digits = QStringLiteral("0000012500");
    const QStringList digitFields = {QStringLiteral("千万"), QStringLiteral("百万"), QStringLiteral("十万"),
                                     QStringLiteral("万"),   QStringLiteral("千"),   QStringLiteral("百"),
                                     QStringLiteral("十"),   QStringLiteral("元"),   QStringLiteral("角"),
                                     QStringLiteral("分")};
    report::ReportDataset header(QStringLiteral("frxDBDataset1"), headerNames);
    QVariantList row;
    for (const QString& n : headerNames) {
        // `indexOf` gives -1 for any name that is not a digit field, so those names fall through
        // to the named cases below.
        const int digit = int(digitFields.indexOf(n));
        if (digit >= 0)
            row << QString(digits.at(digit));
        else if (n == QStringLiteral("单据编号"))
            row << QStringLiteral("SK%1").arg(number, 6, 10, QLatin1Char('0'));
        else if (n == QStringLiteral("总金额") || n == QStringLiteral("空金额"))
            row << 125.0;
        else if (n == QStringLiteral("年"))
            row << QStringLiteral("2024");
        else if (n == QStringLiteral("月"))
            row << QStringLiteral("05");
        else if (n == QStringLiteral("日"))
            row << QStringLiteral("01");
        else
            row << QStringLiteral("示例%1").arg(n);
    }
    header.addRow(row);
    report::ReportDataset lines(QStringLiteral("frxDBDataset2"), lineNames);
    for (int i = 0; i < kLinesPerReceipt; ++i) {
        QVariantList line;
        for (const QString& n : lineNames) {
            if (n == QStringLiteral("编号"))
                line << i + 1;
            else if (n == QStringLiteral("名称"))
                line << QStringLiteral("第%1项收费").arg(i + 1);
            else if (n == QStringLiteral("数量"))
                line << 1;
            else if (n == QStringLiteral("单价") || n == QStringLiteral("金额"))
                line << 25.0;
            else if (digitFields.contains(n))
                line << QStringLiteral("5");
            else
                line << QStringLiteral("项%1").arg(n);
        }
        lines.addRow(line);
    }
    return {header, lines};
}

struct Fixture
{
    QTemporaryDir dir;
    report::ReportEngine engine;
    // Built once in the constructor, so building the data stays outside every timed loop.
    QList<QList<report::ReportDataset>> receipts;

    Fixture()
    {
        // The fixture is a function static, so these registrations and the layout load run once
        // per process.
        RegisterCoreReportFunctions();
        RegisterReceiptReportFunctions();
        QString error;
        if (!engine.layout().load(sampleLayoutPath(), &error))
            qFatal("%s", qPrintable(error));
        // A fixed date keeps every run's output the same whatever day it runs on.
        engine.setDate(QDate(2024, 5, 1));
        for (int i = 0; i < kReceipts; ++i)
            receipts << receiptDatasets(i + 1);
    }

    report::PreparedReport prepareAll()
    {
        report::PreparedReport prepared;
        for (const auto& receipt : receipts) {
            // Each receipt's datasets replace the previous ones, and `prepare` adds to the same
            // `prepared`, one page per receipt.
            engine.setDatasets(receipt);
            engine.prepare(prepared, true);
        }
        return prepared;
    }
};

Fixture& fixture()
{
    // Shared by both benchmarks, including the temporary directory that both PDFs are written
    // into.
    static Fixture f;
    return f;
}

void setPeakMemory(benchmark::State& state)
{
    rusage usage {};
    // `ru_maxrss` is the peak for the whole process so far, in kilobytes on Linux, hence the
    // division by 1024 to get MB.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["pages"] = kReceipts;
}

void BM_ReportLayer_500Receipts(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("layer.pdf"));
    for (auto _ : state) {
        const report::PreparedReport prepared = f.prepareAll();
        QString error;
        // An iteration fails if the page count is not one per receipt or if the PDF export fails.
        if (prepared.pageCount() != kReceipts || !report::exportPdf(prepared, out, &error))
            state.SkipWithError(qPrintable(error));
    }
    // The size of the file written by the last iteration.
    state.counters["pdf_KB"] = double(QFileInfo(out).size()) / 1024.0;
    setPeakMemory(state);
}
BENCHMARK(BM_ReportLayer_500Receipts)->Unit(benchmark::kMillisecond)->Iterations(3);

// The text items of the prepared pages as plain text with their fonts, taken once before
// timing: the direct path only paints.
struct DirectItem
{
    QRectF rect; // 0.01 mm
    QFont font;
    int flags;
    QString text;
};

// Prepares once outside timing and keeps only text objects, so the direct path is timed on
// painting alone.
QList<QList<DirectItem>> directPages(QSizeF* pageSizeMm)
{
    const report::PreparedReport prepared = fixture().prepareAll();
    *pageSizeMm = QSizeF(prepared.pages.first().size) / 10.0;
    QList<QList<DirectItem>> pages;
    for (const auto& page : prepared.pages) {
        QList<DirectItem> items;
        for (const auto& o : page.items) {
            if (o.kind() != report::ReportObject::Kind::Text)
                continue;
            const QRect& g = o.geometry;
            // HTML text is reduced to plain text, since `drawText` paints it literally.
            const QString text = o.html ? QTextDocumentFragment::fromHtml(o.text).toPlainText() : o.text;
            // ×10 takes geometry from tenths of a millimetre to 0.01 mm; for example x = 150
            // becomes 1500, which paints at about 708.7 dots.
            items.append({QRectF(g.x() * 10.0, g.y() * 10.0, g.width() * 10.0, g.height() * 10.0),
                          report::reportFont(o.fontFamily, o.fontSize, o.bold, o.italic, o.underline),
                          int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap), text});
        }
        pages.append(items);
    }
    return pages;
}

void BM_DirectQPainter_500Receipts(benchmark::State& state)
{
    QSizeF pageSizeMm;
    const QList<QList<DirectItem>> pages = directPages(&pageSizeMm);
    const QString out = fixture().dir.filePath(QStringLiteral("direct.pdf"));
    for (auto _ : state) {
        // A new writer each iteration overwrites the same file.
        QPdfWriter writer(out);
        writer.setResolution(kPdfResolution);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // `ExactMatch` stops Qt from snapping the page to a nearby standard size.
        writer.setPageSize(QPageSize(pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        const double scale = kPdfResolution / 25.4 / 100.0;
        for (int i = 0; i < pages.size(); ++i) {
            // The writer starts with one page open, so a new page is added only before the second
            // and later pages.
            if (i > 0)
                writer.newPage();
            // `save` and `restore` keep the scale from compounding from page to page.
            painter.save();
            painter.scale(scale, scale);
            for (const auto& item : pages.at(i)) {
                painter.setFont(item.font);
                painter.drawText(item.rect, item.flags, item.text);
            }
            painter.restore();
        }
        // Ending the painter finishes the PDF before its size is read.
        painter.end();
    }
    state.counters["pdf_KB"] = double(QFileInfo(out).size()) / 1024.0;
    setPeakMemory(state);
}
BENCHMARK(BM_DirectQPainter_500Receipts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Runs headless by default, but keeps any platform already set in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and `QPdfWriter` painting need a `QGuiApplication` to exist first.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unrecognised benchmark arguments end the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
