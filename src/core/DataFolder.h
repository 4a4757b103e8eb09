#pragma once

#include <QString>

// Makes a data folder ready for the program: the shipped database (copied only when the
// folder has none, never over a school's data), Print, Print_bak, Template (the import
// templates) and config.ini.
// Returns an error text, empty on success.
QString PrepareDataFolder(const QString& dataDir, const QString& shippedDir);
