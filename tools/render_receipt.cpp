// Renders receipts of a database on a layout into a PDF or image file, for checks from
// outside the program:
//   render_receipt --db FILE --layout FILE (--receipt ID[,ID...] | --blank) [--copies N]
//                  [--org NAME] [--title TEXT] [--dpi N] --out FILE(.pdf|.png|.jpg|.bmp|.gif|.tif)
#include "core/ReportFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "receipts/entry/ReceiptReportFunctions.h"
#include "receipts/reports/ReceiptDatasets.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({{"db", "Database file.", "file"},
                       {"layout", "Layout file.", "file"},
                       {"receipt", "Receipt ids (saleid), comma separated.", "ids"},
                       {"blank", "A blank form."},
                       {"copies", "Copies.", "n", "1"},
                       {"org", "Organisation name put before the title.", "name"},
                       {"title", "Custom header after the organisation name.", "text", QStringLiteral("收据")},
                       {"dpi", "Resolution of images.", "n", "150"},
                       {"out", "Output file; its suffix chooses the format.", "file"}});
    parser.process(app);
    // Only --layout, --out and one of --receipt or --blank are required; without --db the datasets
    // below stay empty.
    if (!parser.isSet("layout") || !parser.isSet("out") || (!parser.isSet("blank") && !parser.isSet("receipt")))
        return fail(QStringLiteral("usage: render_receipt --db FILE --layout FILE (--receipt IDS | --blank) --out FILE"));

    RegisterCoreReportFunctions();
    RegisterReceiptReportFunctions();

    report::ReportEngine engine;
    QString error;
    if (!engine.layout().load(parser.value("layout"), &error))
        return fail(error);
    // A non-numeric --copies value turns into 0 through toInt.
    engine.layout().setCopies(parser.value("copies").toInt());
    // The Title object is optional; when the layout has one, it is made visible and given the
    // organisation followed by the title, so --org 一中 with the default title gives 一中收据.
    if (report::ReportObject* title = engine.layout().findObject(QStringLiteral("Title"))) {
        title->visible = true;
        title->text = parser.value("org") + parser.value("title");
    }

    // --blank renders one pass with id -1, while "12, 15,,x" yields 12, 15 and 0, as the empty
    // part is skipped and "x" converts to 0.
    QList<int> ids;
    if (parser.isSet("blank"))
        ids << -1;
    else
        for (const QString& part : parser.value("receipt").split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toInt();

    report::PreparedReport prepared;
    try {
        db::Connection connection;
        // The connection is opened only with --db, and the queries built on it are used only in
        // that case.
        if (parser.isSet("db"))
            connection.open(parser.value("db"));
        db::Query headerQuery(connection);
        db::Query lineQuery(connection);
        // For each id, fresh header and line datasets are built, and the same prepared report is
        // handed to every prepare call.
        for (int id : ids) {
            report::ReportDataset header(QStringLiteral("frxDBDataset1"), {});
            report::ReportDataset lines(QStringLiteral("frxDBDataset2"), {});
            if (parser.isSet("db"))
                OpenReceiptDatasets(headerQuery, lineQuery, id, header, lines);
            engine.setDatasets({header, lines});
            engine.prepare(prepared, true);
        }
    } catch (const db::DbError& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    const QString out = parser.value("out");
    // The suffix is lowercased, so "out.JPEG" still picks the JPEG branch.
    const QString suffix = QFileInfo(out).suffix().toLower();
    const int dpi = parser.value("dpi").toInt();
    bool ok = false;
    if (suffix == QLatin1String("pdf"))
        ok = report::exportPdf(prepared, out, &error);
    else if (suffix == QLatin1String("gif"))
        ok = report::exportGif(prepared, out, dpi, &error);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        ok = report::exportImages(prepared, out, "JPEG", dpi, &error);
    else if (suffix == QLatin1String("bmp"))
        ok = report::exportImages(prepared, out, "BMP", dpi, &error);
    else if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        ok = report::exportImages(prepared, out, "TIFF", dpi, &error);
    else if (suffix == QLatin1String("png"))
        ok = report::exportImages(prepared, out, "PNG", dpi, &error);
    else
        error = QStringLiteral("unknown output format: %1").arg(suffix);
    if (!ok)
        return fail(error);
    // The page count is printed only after a successful export.
    std::printf("%d page(s) written to %s\n", prepared.pageCount(), qPrintable(out));
    return 0;
}
