#pragma once

#include "Workbook.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

typedef struct zip zip_t;

namespace sheet {

// An .xlsx file read with libzip and pugixml: the workbook's sheet list, the shared
// strings and the date styles at open, one worksheet's cells on request.
class XlsxWorkbook : public Workbook
{
public:
    explicit XlsxWorkbook(const QString& path); // throws SheetError
    ~XlsxWorkbook() override;
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    QStringList sheetNames() const override { return m_names; }
    SheetTable readSheet(const QString& name) override;

private:
    QByteArray entry(const QString& name, bool required);
    void readWorkbook();
    void readSharedStrings();
    void readStyles();

    zip_t* m_zip = nullptr;
    QStringList m_names;
    QHash<QString, QString> m_sheetParts; // sheet name → part path inside the zip
    QStringList m_sharedStrings;
    std::vector<bool> m_dateStyles;       // by cell style index (s="n")
    bool m_date1904 = false;
};

} // namespace sheet
