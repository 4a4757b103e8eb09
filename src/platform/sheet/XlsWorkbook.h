#pragma once

#include "Workbook.h"

#include <QString>
#include <QStringList>

namespace sheet {

// An .xls (BIFF) file read with FreeXL. Dates and times arrive as FreeXL's texts. FreeXL
// is not safe on damaged files: the program uses this only inside a sheet reader process
// (SheetReaderProcess.h).
class XlsWorkbook : public Workbook
{
public:
    explicit XlsWorkbook(const QString& path); // throws SheetError
    ~XlsWorkbook() override;
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    QStringList sheetNames() const override { return m_names; }
    SheetTable readSheet(const QString& name, const ReadProgress& progress = {}) override;

private:
    const void* m_handle = nullptr;
    QStringList m_names;
};

} // namespace sheet
