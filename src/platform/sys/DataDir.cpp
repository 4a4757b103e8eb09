/*
 * Picks the data folder from the given path, then the environment, then the program folder, and
 * normalises it.
 */
#include "DataDir.h"

#include <QDir>

namespace sys {

QString resolveDataDir(const QString& given, const QString& programDir)
{
    QString dir = given;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("SCHOOLRECEIPT_DATA_DIR");
    if (dir.isEmpty())
        dir = programDir;
    // A relative folder is resolved against the current working directory; cleanPath removes "."
    // and ".." segments, doubled separators and any trailing separator.
    return QDir::cleanPath(QDir(dir).absolutePath());
}

} // namespace sys
