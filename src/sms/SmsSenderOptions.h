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
    // Longest wait of stop() for the thread to leave: a send in flight is let finish, and
    // the gateway time-outs bound it (connect + twice the read time-out); a balance query
    // is cancelled.
    std::chrono::milliseconds stopWait{16000};
};
