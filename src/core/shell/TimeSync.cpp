#include "TimeSync.h"

#include "platform/net/SntpClient.h"
#include "platform/sys/ClockSetter.h"

std::optional<QDateTime> AskTimeServer(const QString& address, int timeoutMs, const std::atomic<bool>* cancel)
{
    try {
        const auto [host, port] = net::SntpClient::splitAddress(address);
        return net::SntpClient::queryTime(host, port, timeoutMs, cancel);
    } catch (...) {
        return std::nullopt;
    }
}

bool SetClockFrom(const std::optional<QDateTime>& time)
{
    try {
        return time && sys::clockSetter().setSystemTime(*time);
    } catch (...) {
        return false;
    }
}
