#include "Workbook.h"

#include "XlsWorkbook.h"
#include "XlsxWorkbook.h"

#include <QFile>

namespace sheet {

std::unique_ptr<Workbook> openWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("无法打开 %1").arg(path));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return std::make_unique<XlsxWorkbook>(path);
    if (head == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return std::make_unique<XlsWorkbook>(path);
    throw SheetError(QStringLiteral("%1 不是 Excel 文件").arg(path));
}

} // namespace sheet
