#pragma once

#include <QString>

namespace sys {

// The data folder: the one given on the command line, else SCHOOLRECEIPT_DATA_DIR, else the
// program's own folder. Returned absolute, without a trailing separator.
QString resolveDataDir(const QString& given, const QString& programDir);

} // namespace sys
