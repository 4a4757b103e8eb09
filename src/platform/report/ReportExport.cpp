/*
 * Turns a prepared report into files: one PDF holding every page, or one raster file per page
 * through QImageWriter or, for GIF, through giflib. Every path first rejects an empty report. The
 * raster paths render each page with renderPage, name the files with pageFileName, and stop at the
 * first write that fails while keeping the files already written. Page sizes are read as 0.1 mm
 * units, and an optional error pointer receives a message for the user.
 */
#include "ReportExport.h"

#include "ReportPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <gif_lib.h>

namespace report {

namespace {

// Dots per inch of the PDF's device; paintPage is given 1200 / 25.4, about 47.2 dots per
// millimetre.
const int kPdfResolution = 1200;

QPageSize pageSizeOf(const PreparedPage& page)
{
    // Sizes are in 0.1 mm, so a 2100 × 2970 page becomes 210 × 297 mm; ExactMatch keeps that size
    // instead of snapping it to a nearby standard paper.
    return QPageSize(QSizeF(page.size.width() / 10.0, page.size.height() / 10.0), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool exportPdf(const PreparedReport& report, const QString& fileName, QString* error)
{
    if (report.isEmpty()) {
        setError(error, QStringLiteral("报表没有页面，无法导出！"));
        return false;
    }
    // Written beside the target and renamed, so a failed export leaves no half file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("无法写入文件“%1”：%2").arg(fileName, file.errorString()));
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QString::fromLatin1(kPdfTitle));
        writer.setCreator(QString::fromLatin1(kPdfCreator));
        writer.setResolution(kPdfResolution);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The first page's size must be set before painting begins; the loop sets the size of each
        // later page itself.
        writer.setPageSize(pageSizeOf(report.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            setError(error, QStringLiteral("无法写入文件“%1”！").arg(fileName));
            return false;
        }
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0) {
                // setPageSize applies to the page that newPage starts, so it has to come first for
                // each page to get its own paper.
                writer.setPageSize(pageSizeOf(report.pages.at(i)));
                writer.newPage();
            }
            paintPage(painter, report.pages.at(i), kPdfResolution / 25.4);
        }
        painter.end();
    }
    // Only commit replaces the target; if it fails, the target file is left as it was.
    if (!file.commit()) {
        setError(error, QStringLiteral("无法写入文件“%1”：%2").arg(fileName, file.errorString()));
        return false;
    }
    return true;
}

QImage renderPage(const PreparedPage& page, int dpi)
{
    const double dotsPerMm = dpi / 25.4;
    // At 96 dpi there are 3.78 dots per mm, so a 2100-unit (210 mm) width gives 794 pixels; qMax
    // keeps a zero-sized page at one pixel.
    const QSize pixels(qMax(1, qRound(page.size.width() / 10.0 * dotsPerMm)),
                       qMax(1, qRound(page.size.height() / 10.0 * dotsPerMm)));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Stores the resolution in the image (96 dpi gives 3780 dots per metre) so the written files
    // carry it.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    paintPage(painter, page, dotsPerMm);
    return image;
}

QString pageFileName(const QString& fileName, int pageIndex)
{
    if (pageIndex == 0)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    QString base = fileName;
    // The suffix is what follows the last dot of the file name part, so report.png becomes
    // report_2.png, archive.tar.gz becomes archive.tar_2.gz, and a name without a suffix just gets
    // _2.
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + QLatin1Char('_') + QString::number(pageIndex + 1) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

bool exportImages(const PreparedReport& report, const QString& fileName, const QByteArray& format, int dpi,
                  QString* error, QStringList* written)
{
    if (report.isEmpty()) {
        setError(error, QStringLiteral("报表没有页面，无法导出！"));
        return false;
    }
    for (int i = 0; i < report.pageCount(); ++i) {
        const QString name = pageFileName(fileName, i);
        QImage image = renderPage(report.pages.at(i), dpi);
        QImageWriter writer(name, format);
        // The format is compared exactly, so only the upper-case name gets quality 95; other
        // formats keep the writer's default.
        if (format == "JPEG")
            writer.setQuality(95);
        if (!writer.write(image)) {
            setError(error, QStringLiteral("无法写入文件“%1”：%2").arg(name, writer.errorString()));
            return false;
        }
        // A name is added only after its file is written, so after a failure the list holds
        // exactly the files that exist.
        if (written)
            written->append(name);
    }
    return true;
}

bool writeGif(const QImage& source, const QString& fileName, QString* error)
{
    // Indexed8 gives one palette index byte per pixel and at most 256 colours, which is what a GIF
    // frame holds.
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> table = image.colorTable();
    // GIF palettes have 2^bits entries with bits at least 1: 5 colours give bits 3 and an 8-entry
    // map whose last 3 entries are black.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    const int colors = 1 << bits;
    ColorMapObject* map = GifMakeMapObject(colors, nullptr);
    if (!map) {
        setError(error, QStringLiteral("无法生成图像文件“%1”！").arg(fileName));
        return false;
    }
    for (int i = 0; i < colors; ++i) {
        const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int code = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &code);
    if (!gif) {
        GifFreeMapObject(map);
        setError(error, QStringLiteral("无法写入文件“%1”！").arg(fileName));
        return false;
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifByteType*>(image.constScanLine(y)), image.width()) == GIF_OK;
    // The close is evaluated before ok so the file is always closed, even after an earlier
    // failure; a partly written file is then removed.
    ok = EGifCloseFile(gif, &code) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) {
        QFile::remove(fileName);
        setError(error, QStringLiteral("无法写入文件“%1”！").arg(fileName));
    }
    return ok;
}

bool exportGif(const PreparedReport& report, const QString& fileName, int dpi, QString* error, QStringList* written)
{
    if (report.isEmpty()) {
        setError(error, QStringLiteral("报表没有页面，无法导出！"));
        return false;
    }
    for (int i = 0; i < report.pageCount(); ++i) {
        const QString name = pageFileName(fileName, i);
        if (!writeGif(renderPage(report.pages.at(i), dpi), name, error))
            return false;
        if (written)
            written->append(name);
    }
    return true;
}

} // namespace report
