#pragma once

#include "ReportPage.h"

#include <QList>
#include <QString>

namespace report {

// A receipt layout: its pages, loaded from and saved to our own XML file format.
class ReportLayout
{
public:
    QList<ReportPage> pages;

    // Replaces the layout with the file's content. On failure the layout is left empty and
    // the error holds a message for the user; nothing half-read is kept.
    bool load(const QString& fileName, QString* error = nullptr);
    bool loadFromData(const QByteArray& data, QString* error = nullptr);
    // Writes through QSaveFile, so a failed save leaves the old file whole.
    bool save(const QString& fileName, QString* error = nullptr) const;
    QByteArray toData() const;

    void clear() { pages.clear(); }
    // First object of that name on any page (also inside bands), names without case.
    ReportObject* findObject(const QString& name);
    // Sets every page's count to copies when copies is above 1.
    void setCopies(int copies);
};

// The message for a layout file that does not exist or cannot be read.
QString missingLayoutMessage();

} // namespace report
