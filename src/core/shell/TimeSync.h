#pragma once

#include <QString>

// Asks the time server ("host" or "host:port") and sets the computer's clock through the
// process-wide clock setter. False on any failure.
bool SyncClockFromServer(const QString& address, int timeoutMs = 10000);
