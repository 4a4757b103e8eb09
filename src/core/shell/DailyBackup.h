#pragma once

#include "DatabaseMaintenance.h"

#include <QDate>
#include <QString>

namespace db { class Connection; }

// The exit backup: 自动备份数据/<yyyy-mm-dd>_data.bak in the data folder.
QString DailyBackupPath(const QString& dataDir, const QDate& day);

// The exit backup of the day, made like a manual one (BackupDatabase): a damaged database is
// not backed up and an earlier backup of the day is only replaced by a complete one. The
// folder is never created. Empty when it was made or is not set up (no folder), else what
// the user is told: that the database is damaged, or why the backup failed.
QString MakeDailyBackup(db::Connection& source, const QString& dataDir, const QDate& day);
