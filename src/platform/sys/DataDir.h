#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The data folder: "--data-dir DIR" (or "--data-dir=DIR") among the arguments, else
// SCHOOLRECEIPT_DATA_DIR, else the program's own folder. Returned absolute, without a
// trailing separator.
QString resolveDataDir(const QStringList& arguments, const QString& programDir);

} // namespace sys
