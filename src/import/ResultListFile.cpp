#include "ResultListFile.h"

#include "core/ProgramState.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace dataimport {

QString successListPath()
{
    return AppPath(QStringLiteral("InDataSuccess.txt"));
}

QString errorListPath()
{
    return AppPath(QStringLiteral("InDataError.txt"));
}

bool writeResultList(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\r\n");
    QStringEncoder gbk("GBK");
    QByteArray bytes = gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace dataimport
