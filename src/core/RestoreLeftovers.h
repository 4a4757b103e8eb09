#pragma once

#include <QDateTime>
#include <QString>

// The files a restore keeps beside the database while it works. The backup is copied to
// the scratch file and checked there; the live file is copied to the kept file; the scratch
// file is renamed over the database (the switch); then the kept file gets its dated name. So
// a kept file without a scratch file beside it is always a whole copy of a replaced database.
QString RestoreScratchPath(const QString& databasePath); // "<database>.restore"
QString RestoreKeptPath(const QString& databasePath);    // "<database>.restore-kept"
// A free "<yyyy-mm-dd_hhmmss>_恢复前_data.bak" in the data folder.
QString BeforeRestoreName(const QString& databasePath, const QDateTime& at);

// Settles what a restore stopped midway (a kill, a power cut) left, so it never blocks the
// next one: the scratch file and its journal are removed; a kept file gets its dated name
// when the switch was made and is removed when it was not; a dated kept file that is the
// same byte for byte as the database it claims to precede, left by a restore that never made
// the switch, is removed. Returns the dated name given to a kept file, else empty.
QString SettleRestoreLeftovers(const QString& databasePath);

// What the user is told when a stopped restore had replaced the database.
QString RestoreSettledText(const QString& keptPath);
