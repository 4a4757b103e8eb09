#pragma once

#include "ReportObject.h"

#include <QList>
#include <QSize>
#include <QString>

namespace report {

// One page of a layout: paper, margins, how many times it is produced, its objects.
class ReportPage
{
public:
    QString name = QStringLiteral("Page1");
    int paperWidth = 2100;  // 0.1 mm, as the paper stands in portrait
    int paperHeight = 2970;
    bool landscape = false;
    int marginLeft = 100;
    int marginTop = 100;
    int marginRight = 100;
    int marginBottom = 100;
    int pageCount = 1; // times the page is produced per preparation
    QList<ReportObject> objects;

    // The paper as it is printed (swapped in landscape).
    QSize pageSize() const;

    QStringList propertyNames() const;
    QVariant property(const QString& name) const;
    bool setProperty(const QString& name, const QVariant& value);

    // Searches the page's objects and the children of its bands, names without case.
    ReportObject* findObject(const QString& name);
    const ReportObject* findObject(const QString& name) const;
};

} // namespace report
