#pragma once

#include <QDateTime>
#include <QString>
#include <atomic>
#include <optional>

// Asks the time server ("host" or "host:port") for the time, in UTC; nothing on any failure
// or once `cancel` is raised. Safe on any thread.
std::optional<QDateTime> AskTimeServer(const QString& address, int timeoutMs = 10000,
                                       const std::atomic<bool>* cancel = nullptr);

// Sets the computer's clock through the process-wide clock setter. False on any failure.
bool SetClockFrom(const std::optional<QDateTime>& time);
