#pragma once

#include "PreparedReport.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace report {

// The document information of exported PDF files.
inline constexpr const char* kPdfTitle = "Velmo";
inline constexpr const char* kPdfCreator = "Velmo";

// All pages into one PDF (every page its own paper size). False with a message on failure.
bool exportPdf(const PreparedReport& report, const QString& fileName, QString* error = nullptr);

// One page rendered on white at the resolution (dots per inch).
QImage renderPage(const PreparedPage& page, int dpi);

// The file a page goes to: the chosen name for the first page, name_2.ext, name_3.ext …
// for the rest.
QString pageFileName(const QString& fileName, int pageIndex);

// One image file per page through QImageWriter; format is "JPEG", "BMP", "TIFF" or "PNG".
// The written files are added to written.
bool exportImages(const PreparedReport& report, const QString& fileName, const QByteArray& format, int dpi,
                  QString* error = nullptr, QStringList* written = nullptr);

// One GIF 89a file per page through giflib.
bool exportGif(const PreparedReport& report, const QString& fileName, int dpi, QString* error = nullptr,
               QStringList* written = nullptr);
bool writeGif(const QImage& image, const QString& fileName, QString* error = nullptr);

} // namespace report
