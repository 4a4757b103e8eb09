#include "XlsWorkbook.h"

#include "SheetGrid.h"
#include "platform/text/NumberText.h"

#include <QFile>
#include <freexl.h>

namespace sheet {

XlsWorkbook::XlsWorkbook(const QString& path)
{
    const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    if (rc != FREEXL_OK) {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
        throw SheetError(QStringLiteral("无法读取 .xls 文件（FreeXL 错误 %1）").arg(rc));
    }
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        freexl_close(m_handle);
        m_handle = nullptr;
        throw SheetError(QStringLiteral("无法读取 .xls 文件的工作表"));
    }
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
            m_names << QString::fromUtf8(name);
        else
            m_names << QString();
    }
}

XlsWorkbook::~XlsWorkbook()
{
    if (m_handle)
        freexl_close(m_handle);
}

SheetTable XlsWorkbook::readSheet(const QString& name, const ReadProgress&)
{
    const qsizetype index = name.isEmpty() ? -1 : m_names.indexOf(name);
    if (index < 0)
        throw SheetError(QStringLiteral("没有工作表 %1").arg(name));
    if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        throw SheetError(QStringLiteral("无法选择工作表 %1").arg(name));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        throw SheetError(QStringLiteral("无法读取工作表 %1").arg(name));
    SheetGrid grid;
    for (unsigned int r = 0; r < rows; ++r) {
        // Cells the grid would drop are not read at all.
        for (unsigned short c = 0; c < columns && grid.keeps(int(r), c); ++c) {
            FreeXL_CellValue value;
            QString cell;
            if (freexl_get_cell_value(m_handle, r, c, &value) == FREEXL_OK) {
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell = QString::number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell = text::generalNumber(value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    cell = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
                    break;
                default:
                    break;
                }
            }
            grid.setCell(int(r), c, cell);
        }
    }
    SheetTable table = grid.table();
    unsigned int dateMode = 0;
    table.date1904 = freexl_get_info(m_handle, FREEXL_BIFF_DATEMODE, &dateMode) == FREEXL_OK && dateMode == FREEXL_BIFF_DATEMODE_1904;
    return table;
}

} // namespace sheet
