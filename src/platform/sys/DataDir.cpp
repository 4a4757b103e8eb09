#include "DataDir.h"

#include <QDir>

namespace sys {

QString resolveDataDir(const QStringList& arguments, const QString& programDir)
{
    QString dir;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--data-dir") && i + 1 < arguments.size())
            dir = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--data-dir=")))
            dir = a.mid(int(qstrlen("--data-dir=")));
    }
    if (dir.isEmpty())
        dir = qEnvironmentVariable("SCHOOLRECEIPT_DATA_DIR");
    if (dir.isEmpty())
        dir = programDir;
    return QDir::cleanPath(QDir(dir).absolutePath());
}

} // namespace sys
