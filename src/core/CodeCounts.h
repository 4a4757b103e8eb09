#pragma once

namespace db { class Connection; }

// The code counts (CodeLookup.h) and code marks (CodeMarks.h) are kept by triggers inside
// the writing transactions. A table rebuilt by an outside SQLite tool loses its triggers and
// indexes, and so does a backup made from such a file; from then on the counts go stale
// unseen and the next code repeats a sequence number. A code table the tool copied loses its
// key, on which the triggers insert: every save and delete fails. Start-up, 修复数据库,
// 压缩数据库 and the restore therefore check the file and mend it.

// Whether the code tables and triggers are as this program makes them (by the text SQLite
// keeps of their statements, keys included), the indexes of the code columns exist, and the
// counts agree with the rows as the triggers keep them (the codes counted beside the sum of
// the counts, the highest row seen; the shapes those of the rules). It reads the schema and
// a few rows, never all the codes, so a start stays fast on a large file. A part the file
// does not have yet (an older file before its upgrade) is left to the upgrade and not judged.
bool CodeCountsSound(db::Connection& connection);

// When the check fails: makes the tables that differ again (the marks keep their rows, the
// highest of those that now share a key), the triggers and indexes, and builds the counts
// afresh from the stored codes, in one transaction (a savepoint inside the caller's). True
// when it changed the file. Errors of the database rise.
bool MendCodeCounts(db::Connection& connection);

// The same whatever the check says (the repair).
void RebuildCodeCounts(db::Connection& connection);
