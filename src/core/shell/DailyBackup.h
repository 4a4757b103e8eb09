#pragma once

#include <QDate>
#include <QString>

namespace db { class Connection; }

// The exit backup: 自动备份数据/<yyyy-mm-dd>_data.bak in the data folder.
QString DailyBackupPath(const QString& dataDir, const QDate& day);

// Copies the live database through SQLite's online backup into a temporary file beside the
// target and renames it over the target, so an earlier backup is only replaced by a
// complete one. The folder is never created. False on any failure (nothing is left behind).
bool BackupDatabaseTo(db::Connection& source, const QString& target);
