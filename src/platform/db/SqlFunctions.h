#pragma once

struct sqlite3;

namespace db {

// The functions the program's SQL uses beyond SQLite's own: now() from the program's
// clock, datediff(interval,a,b), year(), month(), day(), format(x,pattern) for date
// patterns (replaces the two-argument built-in), len().
void registerSqlFunctions(sqlite3* db);

} // namespace db
