#include "TimeSync.h"

#include "platform/net/SntpClient.h"
#include "platform/sys/ClockSetter.h"

bool SyncClockFromServer(const QString& address, int timeoutMs)
{
    try {
        const auto [host, port] = net::SntpClient::splitAddress(address);
        const auto time = net::SntpClient::queryTime(host, port, timeoutMs);
        return time && sys::clockSetter().setSystemTime(*time);
    } catch (...) {
        return false;
    }
}
