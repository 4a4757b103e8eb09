#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sheet {

// The first eight bytes of every compound file.
inline const QByteArray CompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The names in the directory of an OLE compound file (the container of .xls workbooks, and
// of .xlsx workbooks that Excel saved with a password to open), in directory order. Empty
// when the file is no compound file or its directory cannot be read. Reads only the header,
// the allocation table and the directory sectors, each bounded by the file's size.
QStringList compoundEntryNames(const QString& path);

// A compound file holding the streams in which Excel stores a workbook encrypted with a
// password ("EncryptionInfo" and "EncryptedPackage").
bool isEncryptedWorkbook(const QString& path);

} // namespace sheet
