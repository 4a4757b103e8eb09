#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Makes a data folder ready for the program: the shipped database (copied only when the
// folder has none, never over a school's data), Print, Print_bak, Template (the import
// templates) and config.ini.
// Returns an error text, empty on success.
QString PrepareDataFolder(const QString& dataDir, const QString& shippedDir);

// A free name for keeping a file aside: `before`, the time as yyyy-MM-dd_hhmmss, `after`;
// "-2", "-3"... added to the time while that name, or that name followed by one of
// `companions` (files kept with it), is taken.
QString FreeDatedName(const QString& before, const QString& after, const QDateTime& at,
                      const QStringList& companions = {});

// Whether two files hold the same bytes. Sizes are compared first, so files of different
// sizes are never read; a file that cannot be read whole is no match.
bool SameFileBytes(const QString& a, const QString& b);
