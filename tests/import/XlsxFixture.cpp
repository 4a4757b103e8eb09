#include "XlsxFixture.h"

#include <QDateTime>
#include <xlsxwriter.h>

bool writeXlsxFixture(const QString& path, const QList<FixtureSheet>& sheets)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
    for (const FixtureSheet& s : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, s.name.toUtf8().constData());
        for (int r = 0; r < s.rows.size(); ++r) {
            const QVariantList& row = s.rows[r];
            for (int c = 0; c < row.size(); ++c) {
                const QVariant& v = row[c];
                const auto rr = lxw_row_t(r);
                const auto cc = lxw_col_t(c);
                if (!v.isValid())
                    continue;
                if (v.typeId() == QMetaType::QString) {
                    worksheet_write_string(sheet, rr, cc, v.toString().toUtf8().constData(), nullptr);
                } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                    const QDateTime at = v.toDateTime();
                    lxw_datetime dt{at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                    at.time().minute(), double(at.time().second())};
                    worksheet_write_datetime(sheet, rr, cc, &dt,
                                             v.typeId() == QMetaType::QDate ? dateFormat : dateTimeFormat);
                } else {
                    worksheet_write_number(sheet, rr, cc, v.toDouble(), nullptr);
                }
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}
