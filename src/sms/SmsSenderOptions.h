#pragma once

#include <QString>
#include <chrono>

// Where and how fast the sender works. The intervals are the program's; tests shorten them.
struct SmsSenderOptions
{
    QString databasePath;
    QString journalPath; // empty: the database path followed by "-sms"
    std::chrono::milliseconds loopWait{20};
    std::chrono::milliseconds fetchInterval{3000};
    std::chrono::milliseconds balanceInterval{60000};
    // How long stop() lets a send in flight finish before it cuts it off, so that no gateway
    // holds the program's exit; a balance query is cancelled at once. A send cut off after
    // its request went out stays in the journal as at the gateway, as after a killed run.
    std::chrono::milliseconds stopWait{1000};
};
