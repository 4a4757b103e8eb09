#pragma once

#include <QString>

// A rollback journal beside the database is applied by SQLite at the first read, whatever
// database wrote it, and nothing in the two files proves it the file's own: a crash of this
// file and one of a copy of it look alike, and rolling back a copy's journal takes this
// file's newest receipts with it. So before the database is opened:
//  - A rollback that would change no byte of the file is left to SQLite: nothing can be lost.
//  - The journal is tried on a scratch copy of both, in a folder of the data folder that every
//    start empties first. When the copy is sound (program tables, integrity) and the journal
//    may belong to the file (its header follows the file's own history), the file and the
//    journal are first copied aside under dated names (RollbackCopies.h: each crash once,
//    the newest three pairs), then left for SQLite to roll back.
//  - A disk without room for these copies: DatabaseFaultError (DiskFull, JournalNoRoomText),
//    both files left as they were and no copy left behind.
//  - When the copy is not sound or the journal is proven foreign, but the file alone is
//    sound: the journal is renamed aside with the time (kept, never deleted).
//  - Neither is sound: DatabaseFaultError (Damaged), both files left as they were.
// A journal that another program is still writing (it holds the file's reserved lock) is no
// leftover and is left alone.
struct JournalGuardResult
{
    QString setAside;     // a journal not the file's own, renamed aside
    QString keptDatabase; // the file as it was before its journal was rolled back
    QString keptJournal;  // that journal
};
JournalGuardResult GuardHotJournal(const QString& databasePath);

// What the user is told after the guard did something; empty when it did nothing.
QString JournalGuardText(const JournalGuardResult& result);
QString JournalSetAsideText(const QString& setAsidePath);
QString JournalKeptText(const QString& keptDatabase, const QString& keptJournal);
// The disk of the data folder lacks room for the copies: `neededBytes` in all, of which
// `freeBytes` (-1 when unknown) are free.
QString JournalNoRoomText(const QString& dataFolder, qint64 neededBytes, qint64 freeBytes);
