#include "Workbook.h"

#include "CompoundFile.h"
#include "SheetReaderProcess.h"
#include "XlsxWorkbook.h"

#include <QFile>

namespace sheet {

std::unique_ptr<Workbook> openWorkbook(const QString& path, const ReadProgress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("无法打开文件"));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return std::make_unique<XlsxWorkbook>(path, progress);
    if (head == CompoundFileSignature) {
        // Excel keeps an .xlsx saved with a password in a compound file, as an .xls.
        if (isEncryptedWorkbook(path))
            throw SheetError(QStringLiteral("文件已加密，请先在 Excel 中取消密码后再导入！"));
        return std::make_unique<ReaderProcessWorkbook>(path, progress);
    }
    throw SheetError(QStringLiteral("文件不是 Excel 工作簿"));
}

} // namespace sheet
