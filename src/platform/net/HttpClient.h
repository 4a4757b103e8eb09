#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>

namespace net {

// Small replies (information files, gateway answers: a few hundred bytes) are never allowed
// to grow past this.
inline constexpr qint64 SmallReplyMaxBytes = 64 * 1024;
inline constexpr int DefaultTotalTimeoutMs = 30000;

struct HttpRequest
{
    QByteArray method = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int connectTimeoutMs = 5000;
    // Longest silence allowed while sending the request or waiting for and reading the reply.
    int readTimeoutMs = 5000;
    // Cap on the whole call, connecting included: a reply that trickles in never holds a
    // caller longer. Values of 0 or less fall back to the default.
    int totalTimeoutMs = DefaultTotalTimeoutMs;
    // Largest reply body taken: an announced length above it is refused before the body
    // arrives, a body without a length is cut when it passes it.
    qint64 maxBodyBytes = SmallReplyMaxBytes;
    // When set and raised by another thread, the transfer is abandoned (within about a second).
    const std::atomic<bool>* cancel = nullptr;
    // When set, the body goes here piece by piece instead of into the response (a large
    // download never sits in memory); false stops the transfer.
    std::function<bool(const char* data, qsizetype size)> sink;
    // Bytes of the body so far and the announced length (0 when none); on the calling thread.
    std::function<void(qint64 received, qint64 total)> progress;
};

struct HttpResponse
{
    enum class Failure { None, Network, TimedOut, Cancelled, TooLarge, SinkFailed };

    bool completed = false; // a whole HTTP reply arrived (whatever its status)
    int status = 0;
    QByteArray body;        // empty when the request had a sink
    Failure failure = Failure::None;
    QString error;          // why it did not complete
    bool requestSent = false; // the whole request body left this machine

    bool isSuccess() const { return completed && status >= 200 && status < 300; }
};

// A blocking HTTP client on libcurl's easy API: one handle per call, no shared state, so
// any thread may call it at the same time as another. Runs no event loop. Only http and
// https URLs are followed; redirects are not.
class HttpClient
{
public:
    static HttpResponse perform(const HttpRequest& request);
};

} // namespace net
