#include "SntpClient.h"

#include <QPair>
#include <QTimeZone>
#include <memory>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

constexpr quint64 NtpToUnixSeconds = 2208988800ULL;

// How often a wait looks at the cancel flag.
constexpr auto CancelCheck = std::chrono::milliseconds(100);

using Clock = std::chrono::steady_clock;

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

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
AddressList resolveBy(const QString& host, quint16 port, Clock::time_point deadline, const std::atomic<bool>* cancel)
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
    bool finished = false;
    while (!finished && !cancelled(cancel) && Clock::now() < deadline)
        finished = lookup->done.wait_until(lock, std::min(deadline, Clock::now() + CancelCheck),
                                           [&] { return lookup->finished; });
    if (!finished) {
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

namespace {

// Waits for the socket to become readable: false at the deadline or when cancelled.
bool waitReadable(int fd, Clock::time_point deadline, const std::atomic<bool>* cancel)
{
    for (;;) {
        if (cancelled(cancel))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min(left, CancelCheck).count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

} // namespace

std::optional<QDateTime> SntpClient::queryTime(const QString& host, quint16 port, int timeoutMs,
                                               const std::atomic<bool>* cancel)
{
    if (host.isEmpty())
        return std::nullopt;
    // One deadline for the whole query: the name lookup and the wait for the answer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(qMax(1, timeoutMs));
    const AddressList addresses = resolveBy(host, port, deadline, cancel);
    const addrinfo* found = addresses.get();
    if (!found)
        return std::nullopt;

    Socket socket(::socket(found->ai_family, found->ai_socktype, found->ai_protocol));
    if (socket.fd() < 0)
        return std::nullopt;

    std::array<unsigned char, 48> request{};
    request[0] = 0x23; // version 4, client mode
    // Connected, so a refusal from the other side ends the wait at once.
    if (::connect(socket.fd(), found->ai_addr, found->ai_addrlen) != 0)
        return std::nullopt;
    const auto sentAt = Clock::now();
    if (::send(socket.fd(), request.data(), request.size(), 0) != ssize_t(request.size()))
        return std::nullopt;

    std::array<unsigned char, 512> reply{};
    if (!waitReadable(socket.fd(), deadline, cancel))
        return std::nullopt;
    const ssize_t got = ::recv(socket.fd(), reply.data(), reply.size(), MSG_DONTWAIT);
    const auto receivedAt = Clock::now();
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
