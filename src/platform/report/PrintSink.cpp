/*
 * Reads the print sink folder from the environment and writes a prepared report there as the first
 * unused numbered PDF, creating the folder if needed.
 */
#include "PrintSink.h"

#include "ReportExport.h"

#include <QDir>

namespace report {

QString printSinkFolder()
{
    return qEnvironmentVariable("SCHOOLRECEIPT_PRINT_SINK");
}

QString printToSink(const PreparedReport& report, const QString& folder, QString* error)
{
    QDir dir(folder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("无法创建打印输出文件夹“%1”！").arg(folder);
        return {};
    }
    // Numbers are padded to four digits and grow wider after 9999. The first free number is taken
    // even when higher ones exist. If the export fails, an empty path is returned and error holds
    // whatever exportPdf set.
    for (int n = 1; n < 100000; ++n) {
        const QString name = dir.filePath(QStringLiteral("print-%1.pdf").arg(n, 4, 10, QLatin1Char('0')));
        if (QFileInfo::exists(name))
            continue;
        return exportPdf(report, name, error) ? name : QString();
    }
    if (error)
        *error = QStringLiteral("打印输出文件夹“%1”已满！").arg(folder);
    return {};
}

} // namespace report
