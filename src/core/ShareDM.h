#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QString>
#include <memory>

namespace db { class BusyWait; }

// The shared data module: the program's connection to the database file and the named
// queries every part reads and writes through. One instance, ShareDM1, made by
// ConnectDatabase. The SMS sender thread does not use it: it opens its own connection.
class TShareDM1
{
public:
    TShareDM1();
    ~TShareDM1();

    db::Connection ShareConn;
    db::Query ShareQuery1{ShareConn};  // reads
    db::Query ShareUpdate1{ShareConn}; // statements
    db::Query PrintQuery1{ShareConn};  // receipt header of the print routines
    db::Query PrintQuery2{ShareConn};  // receipt lines of the print routines
    db::Query BillSMSQuery1{ShareConn};
    db::Query DetailSMSQuery1{ShareConn};
    db::Query SendSMSQuery1{ShareConn};
    db::Query SendSMSQuery2{ShareConn};
    db::Query UpdateSMSQuery1{ShareConn};
    db::Query UpdateSMSQuery2{ShareConn};

private:
    void DataModuleCreate();
};

extern TShareDM1* ShareDM1;

// The database file in the data folder.
QString DatabasePath();

// How ShareConn waits for a lock of another program (the user-interface side sets it);
// applies from the next ConnectDatabase.
void SetShareConnBusyWait(std::shared_ptr<db::BusyWait> wait);

// Creates ShareDM1 and opens ShareConn on the data folder's database file. A file that is
// missing, damaged, empty, not ours, read-only or locked is refused with a
// DatabaseFaultError in the user's words, and nothing is written to it. A journal beside the
// file that is not its own is set aside first (JournalGuard); the user's notice of that is
// returned, else an empty text. Code counts an outside tool left stale are mended
// (CodeCounts.h).
QString ConnectDatabase();
// Frees ShareDM1 (process end, tests).
void DisconnectDatabase();
