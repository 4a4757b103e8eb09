#include "SntpClient.h"

#include <QPair>
#include <QTimeZone>
#include <memory>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace net {

namespace {

constexpr quint64 NtpToUnixSeconds = 2208988800ULL;

quint32 readBigEndian(const unsigned char* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// The system's name lookup has time-outs of its own that no caller chooses; it runs on a
// thread of its own so the query keeps its deadline. A lookup left behind frees its answer.
AddressList resolveBy(const QString& host, quint16 port, std::chrono::steady_clock::time_point deadline)
{
    struct Lookup
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        addrinfo* found = nullptr;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name = host.toUtf8(), service = QByteArray::number(port)] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0)
            found = nullptr;
        std::lock_guard lock(lookup->mutex);
        if (lookup->abandoned) {
            if (found)
                freeaddrinfo(found);
        } else {
            lookup->found = found;
        }
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) {
        lookup->abandoned = true;
        return {nullptr, &freeaddrinfo};
    }
    return {std::exchange(lookup->found, nullptr), &freeaddrinfo};
}

} // namespace

QPair<QString, quint16> SntpClient::splitAddress(const QString& address)
{
    QString host = address.trimmed();
    quint16 port = 123;
    if (host.startsWith(QLatin1Char('['))) {
        const int close = host.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString rest = host.mid(close + 1);
            if (rest.startsWith(QLatin1Char(':')))
                port = rest.mid(1).toUShort();
            host = host.mid(1, close - 1);
        }
    } else if (host.count(QLatin1Char(':')) == 1) {
        const int colon = host.indexOf(QLatin1Char(':'));
        port = host.mid(colon + 1).toUShort();
        host = host.left(colon);
    }
    return {host, port ? port : quint16(123)};
}

std::optional<QDateTime> SntpClient::queryTime(const QString& host, quint16 port, int timeoutMs)
{
    if (host.isEmpty())
        return std::nullopt;
    // One deadline for the whole query: the name lookup and the wait for the answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(1, timeoutMs));
    const AddressList addresses = resolveBy(host, port, deadline);
    const addrinfo* found = addresses.get();
    if (!found)
        return std::nullopt;

    Socket socket(::socket(found->ai_family, found->ai_socktype, found->ai_protocol));
    if (socket.fd() < 0)
        return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return std::nullopt;
    timeval tv{};
    tv.tv_sec = left.count() / 1000000;
    tv.tv_usec = left.count() % 1000000;
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

    std::array<unsigned char, 48> request{};
    request[0] = 0x23; // version 4, client mode
    // Connected, so a refusal from the other side ends the wait at once.
    if (::connect(socket.fd(), found->ai_addr, found->ai_addrlen) != 0)
        return std::nullopt;
    const auto sentAt = std::chrono::steady_clock::now();
    if (::send(socket.fd(), request.data(), request.size(), 0) != ssize_t(request.size()))
        return std::nullopt;

    std::array<unsigned char, 512> reply{};
    const ssize_t got = ::recv(socket.fd(), reply.data(), reply.size(), 0);
    const auto receivedAt = std::chrono::steady_clock::now();
    if (got < 48)
        return std::nullopt;
    const int mode = reply[0] & 0x07;
    const int leap = reply[0] >> 6;
    const int stratum = reply[1];
    if ((mode != 4 && mode != 5) || leap == 3 || stratum == 0)
        return std::nullopt;
    const quint64 seconds = readBigEndian(&reply[40]);
    const quint64 fraction = readBigEndian(&reply[44]);
    if (seconds == 0 || seconds < NtpToUnixSeconds)
        return std::nullopt;
    const qint64 halfTripMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(receivedAt - sentAt).count() / 2;
    const qint64 unixMs = qint64(seconds - NtpToUnixSeconds) * 1000 + qint64((fraction * 1000) >> 32) + halfTripMs;
    return QDateTime::fromMSecsSinceEpoch(unixMs, Qt::UTC);
}

} // namespace net
