#pragma once

#include <QDateTime>
#include <QString>
#include <atomic>
#include <optional>

namespace net {

// A small SNTP client (RFC 4330) on a blocking UDP socket: one request, one answer, no
// event loop. The result is the server's time corrected by half the round trip, in UTC.
// The time-out bounds the whole query, the name lookup included; a raised `cancel` flag
// ends it within a tenth of a second.
class SntpClient
{
public:
    static std::optional<QDateTime> queryTime(const QString& host, quint16 port = 123, int timeoutMs = 10000,
                                              const std::atomic<bool>* cancel = nullptr);

    // Splits "host", "host:port" or "[v6]:port"; the default port is 123.
    static QPair<QString, quint16> splitAddress(const QString& address);
};

} // namespace net
