#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One sheet of a workbook the tests write: rows of cells, a QString as text, a number as
// a number, a QDate or QDateTime as a date-formatted serial, an invalid QVariant as blank.
struct FixtureSheet
{
    QString name;
    QList<QVariantList> rows;
};

// Writes an .xlsx file with libxlsxwriter; false when it failed.
bool writeXlsxFixture(const QString& path, const QList<FixtureSheet>& sheets);
