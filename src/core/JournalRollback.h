#pragma once

#include <QString>

// Whether SQLite's rollback of the journal onto the database would leave every byte of the
// file as it is: each page record it would play back (segment by segment, as far as its
// record counts and checksums let it) holds exactly the bytes the file has at that page, and
// cutting the file back to the size the journal records cuts nothing and adds nothing. One
// pass over the journal; of the file only the pages the journal names are read. False when
// the files cannot be read.
bool RollbackChangesNothing(const QString& databasePath, const QString& journalPath);
