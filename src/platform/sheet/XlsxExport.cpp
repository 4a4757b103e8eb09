#include "XlsxExport.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <xlsxwriter.h>

namespace sheet {

namespace {

QString sheetTitle(QString name)
{
    // Excel refuses these characters and names longer than 31 characters.
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    name = name.left(31).trimmed();
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace

QString writeXlsxTable(const QString& path, const QString& sheetName, const QStringList& captions,
                       const QList<QStringList>& rows)
{
    if (rows.size() + 1 > 1048576 || captions.size() > 16384)
        return QStringLiteral("数据超出 Excel 表格的行数或列数");
    const QString temporary = path + QStringLiteral(".part.xlsx");
    const QByteArray tempName = QFile::encodeName(temporary);
    lxw_workbook* workbook = workbook_new(tempName.constData());
    if (!workbook)
        return QStringLiteral("无法创建文件：%1").arg(path);
    const QByteArray title = sheetTitle(sheetName).toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, title.constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (int c = 0; c < captions.size(); ++c)
        worksheet_write_string(worksheet, 0, lxw_col_t(c), captions[c].toUtf8().constData(), bold);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        for (int c = 0; c < row.size() && c < captions.size(); ++c) {
            if (!row[c].isEmpty())
                worksheet_write_string(worksheet, lxw_row_t(r + 1), lxw_col_t(c), row[c].toUtf8().constData(), nullptr);
        }
    }
    const lxw_error rc = workbook_close(workbook);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return QStringLiteral("写入文件失败：%1").arg(QString::fromUtf8(lxw_strerror(rc)));
    }
    if (std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return QStringLiteral("无法写入文件：%1").arg(path);
    }
    return {};
}

} // namespace sheet
