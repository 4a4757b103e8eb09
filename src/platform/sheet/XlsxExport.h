#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sheet {

// Writes a table to an .xlsx file: the column captions as the first row, then the rows,
// every cell as text. Returns an error text, empty on success. Written to a temporary name
// and renamed, so a failed export leaves an existing file untouched.
QString writeXlsxTable(const QString& path, const QString& sheetName, const QStringList& captions,
                       const QList<QStringList>& rows);

} // namespace sheet
