#pragma once

#include <QString>
#include <QStringList>

namespace testing_support {

// Overwrites up to `count` leaf pages from the middle of a table's b-tree, and as many of each
// of its indexes, with 0xFF bytes, the way a failing disk damages a file; the header and the
// schema stay readable. Returns the number of pages damaged.
int damageTablePages(const QString& path, const QString& table, int count);

// Leaves a hot journal beside the database, as a crash does: a child process runs the
// statements in one write transaction with a tiny page cache, so the change spills into the
// file, and is killed before it commits. Returns false when no journal was left.
bool leaveHotJournal(const QString& path, const QStringList& statements);

} // namespace testing_support
