#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>

namespace net {

struct HttpRequest
{
    QByteArray method = "GET";
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int connectTimeoutMs = 5000;
    // Longest silence allowed while sending the request or waiting for and reading the reply.
    int readTimeoutMs = 5000;
    // Cap on the whole call; 0 for none (then a reply that trickles in may take long).
    int totalTimeoutMs = 0;
    // When set and raised by another thread, the transfer is abandoned (within about a second).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse
{
    bool completed = false; // a whole HTTP reply arrived (whatever its status)
    int status = 0;
    QByteArray body;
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
