#pragma once

namespace db { class Connection; }

// Brings a database of any older layout up to date and stamps it with SchemaVersion: steps each probing whether its
// change is there and, when not, running its statements in one transaction. A step that
// fails leaves nothing behind, raises db::DbError and runs again next time; later steps
// are then skipped. Then it raises key counters that lag behind their tables. On an
// up-to-date file it only probes. Run at every login OK press.
void RunSchemaUpgrade(db::Connection& connection);
void RunSchemaUpgrade(); // on ShareDM1->ShareConn

// The user_version of a file this program has brought up to date. A file with a higher one
// was made by a newer version of the program, whose layout this one does not know.
constexpr int SchemaVersion = 2;
bool IsNewerSchema(db::Connection& connection);
