#pragma once

#include <QString>
#include <QStringList>

namespace dataimport {

// The files the wizards' 导出 commands write in the data folder.
QString successListPath(); // InDataSuccess.txt
QString errorListPath();   // InDataError.txt

// Writes one list entry per line, each followed by CR and ended by CR LF, in GBK without a
// byte-order mark, replacing the file. False when it cannot be written.
bool writeResultList(const QString& path, const QStringList& lines);

} // namespace dataimport
