#pragma once

#include <QString>

namespace db { class Connection; }

// Empty when every table of the program has every column the program uses, judged on the
// file as the upgrade steps would leave it (a file of an older layout lacks what they add);
// else the reason in the user's words, naming each table and the columns it lacks. The
// columns expected are those of the shipped layout brought up to date by the same upgrade
// steps, so they follow every step added. A file that lacks something is upgraded inside a
// transaction that is rolled back: nothing of it stays.
QString ProgramColumnsProblem(db::Connection& connection);
