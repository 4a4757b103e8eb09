#pragma once

#include "SheetLimits.h"
#include "Workbook.h"
#include "platform/text/TextTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

typedef struct zip zip_t;

namespace sheet {

// An .xlsx file read with libzip and a streaming XML reader: the workbook's sheet list, the
// shared strings and the date styles at open, one worksheet's cells on request, each part
// inflated as it is parsed and never held whole. Every part path is checked to stay inside
// the archive, and the limits bound what a file may make it read or keep. Progress counts
// inflated bytes of the part being read, reported for every piece inflated.
class XlsxWorkbook : public Workbook
{
public:
    // Throws SheetError; ReadCancelled when the progress said stop.
    explicit XlsxWorkbook(const QString& path, const ReadProgress& progress = {}, const SheetLimits& limits = {});
    ~XlsxWorkbook() override;
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    QStringList sheetNames() const override { return m_names; }
    SheetTable readSheet(const QString& name, const ReadProgress& progress = {}) override;

private:
    void checkEntryNames();
    void readWorkbook(const ReadProgress& progress);
    void readSharedStrings(const ReadProgress& progress);
    void readStyles(const ReadProgress& progress);

    struct ZipDiscard
    {
        void operator()(zip_t* zip) const;
    };
    SheetLimits m_limits;
    std::unique_ptr<zip_t, ZipDiscard> m_zip;
    QStringList m_names;
    QHash<QString, QString> m_sheetParts; // sheet name → part path inside the zip
    text::TextTable m_sharedStrings;      // one row of one field per shared string
    std::vector<bool> m_dateStyles;       // by cell style index (s="n")
    bool m_date1904 = false;
};

// Where a relationship target of a part in the folder `base` lies inside the archive, or
// an empty text when it is no plain part name or climbs above the archive's root.
QString resolvePartPath(const QString& base, const QString& target);

} // namespace sheet
