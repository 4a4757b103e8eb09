#pragma once

#include <QString>

// A rollback journal beside the database is applied by SQLite at the first read, whatever
// database wrote it: one left by a crash of another copy overwrites a sound file. So before
// the database is opened, a journal beside it is first applied to a scratch copy of both.
//  - The copy is sound (program tables, integrity) and the journal follows the file's own
//    history (its header): the journal is the file's own and is left for SQLite to roll
//    back as usual.
//  - It is not, but the file alone is: the journal is renamed aside with the time (kept,
//    never deleted) and its new path returned.
//  - Neither is: DatabaseFaultError (Damaged), both files left as they were.
// A journal that another program is still writing (it holds the file's reserved lock) is no
// leftover and is left alone. Returns an empty text when nothing was set aside.
QString SetAsideForeignJournal(const QString& databasePath);

// What the user is told after a journal was set aside.
QString JournalSetAsideText(const QString& setAsidePath);
