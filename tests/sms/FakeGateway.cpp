/*
 * Runs a small HTTP server for the SMS tests on a loopback port the system chooses. A thread
 * accepts connections and starts one thread per connection. Each of those reads one request, takes
 * the next scripted response or else asks the responder, records the request, then answers,
 * streams, holds the line or just closes. Recorded requests and the hang-up count are guarded by
 * m_mutex and signalled through m_changed, so tests can wait on them. Every loop polls in
 * 50-millisecond steps or waits on m_changed, so setting m_stopping lets the destructor join each
 * thread.
 */
#include "FakeGateway.h"

#include <QByteArrayList>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sms_test {

using namespace std::chrono_literals;

// Header names compare case-insensitively; the first match wins, and a missing header gives an
// empty array.
QByteArray FakeRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QList<QPair<QByteArray, QByteArray>> FakeRequest::formFields() const
{
    QList<QPair<QByteArray, QByteArray>> fields;
    // A pair without '=' becomes a name with an empty value. Only values are percent-decoded;
    // names are kept as sent.
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.append({name, QByteArray::fromPercentEncoding(value)});
    }
    return fields;
}

FakeResponse FakeResponse::text(const QByteArray& body, int status)
{
    FakeResponse r;
    r.body = body;
    r.status = status;
    return r;
}

FakeResponse FakeResponse::never()
{
    FakeResponse r;
    r.mode = Mode::NeverAnswer;
    return r;
}

FakeResponse FakeResponse::closeAtOnce()
{
    FakeResponse r;
    r.mode = Mode::CloseWithoutAnswer;
    return r;
}

// A negative announcedLength sends no Content-Length. Otherwise the announced length is sent as
// given, so it can differ from bytes, and a test can announce more or less than is streamed.
FakeResponse FakeResponse::stream(qint64 bytes, qint64 announcedLength, qsizetype chunk,
                                  std::chrono::milliseconds interval)
{
    FakeResponse r;
    r.mode = Mode::Stream;
    r.streamBytes = bytes;
    r.announcedLength = announcedLength;
    r.chunk = chunk;
    r.interval = interval;
    return r;
}

FakeGateway::FakeGateway()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back into m_port.
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Until a test sets a responder or scripts responses, each request gets an empty 404.
    m_responder = [](const FakeRequest&) { return FakeResponse::text("", 404); };
    // The accept thread starts last, once m_listener and m_port are ready.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

FakeGateway::~FakeGateway()
{
    // The accept thread is joined before the connection threads are taken, so none can be added
    // after the swap.
    m_stopping = true;
    m_changed.notify_all();
    m_acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        // The threads are swapped out under the lock and joined without it, since connection
        // threads take m_mutex to record their requests.
        connections.swap(m_connections);
    }
    for (auto& t : connections)
        t.join();
    ::close(m_listener);
}

QString FakeGateway::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeGateway::script(const FakeResponse& response)
{
    std::lock_guard lock(m_mutex);
    m_script.push_back(response);
}

void FakeGateway::setResponder(std::function<FakeResponse(const FakeRequest&)> responder)
{
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

std::vector<FakeRequest> FakeGateway::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t FakeGateway::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

bool FakeGateway::waitForRequests(size_t n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Returns false if fewer than n requests were recorded within timeout.
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= n; });
}

bool FakeGateway::waitForHangUps(int n, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // m_hangUps is raised under m_mutex, so a hang-up cannot slip between the predicate check and
    // the wait.
    return m_changed.wait_for(lock, timeout, [&] { return m_hangUps.load() >= n; });
}

// Never blocks on a client that stopped reading: each piece waits (briefly, repeatedly)
// for room on the line, so the server can always stop.
void FakeGateway::stream(int socket, const FakeResponse& response)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    if (response.announcedLength >= 0)
        head += "Content-Length: " + QByteArray::number(response.announcedLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    ::send(socket, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
    // Bytes go out in pieces of chunk; for example, 10 bytes with chunk 4 are sent as 4, 4 and 2.
    const QByteArray piece(response.chunk, 'x');
    qint64 left = response.streamBytes;
    while (left > 0 && !m_stopping) {
        const qsizetype size = qsizetype(std::min<qint64>(left, piece.size()));
        qsizetype sent = 0;
        while (sent < size && !m_stopping) {
            pollfd p{socket, POLLOUT, 0};
            // A poll timeout just retries, so a reader that stalls without closing is waited on
            // until m_stopping is set.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP))
                break;
            const ssize_t n = ::send(socket, piece.constData() + sent, size_t(size - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
            m_streamed += n;
        }
        // A short piece means the client hung up or send failed. It counts as a hang-up unless the
        // server is stopping, and waiters are woken either way.
        if (sent < size) {
            if (!m_stopping) {
                std::lock_guard lock(m_mutex);
                ++m_hangUps;
            }
            m_changed.notify_all();
            return;
        }
        left -= size;
        // The pause between pieces ends early when the server stops, and the stream ends with it.
        if (response.interval.count() > 0 && !sleepUnlessStopping(response.interval))
            return;
    }
}

bool FakeGateway::sleepUnlessStopping(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    // Returns true when the whole duration passed, and false once m_stopping is set. A zero
    // duration returns at once: true unless already stopping.
    return !m_changed.wait_for(lock, duration, [this] { return m_stopping.load(); });
}

void FakeGateway::acceptLoop()
{
    while (!m_stopping) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        std::lock_guard lock(m_mutex);
        // Each connection is served on its own thread, kept so the destructor can join it.
        m_connections.emplace_back([this, socket] { serve(socket); });
    }
}

FakeResponse FakeGateway::nextResponse(const FakeRequest& request)
{
    std::function<FakeResponse(const FakeRequest&)> responder;
    {
        std::lock_guard lock(m_mutex);
        // Scripted responses are used first, one per request, in the order they were queued.
        if (!m_script.empty()) {
            FakeResponse r = m_script.front();
            m_script.pop_front();
            return r;
        }
        responder = m_responder;
    }
    // The responder is copied under the lock and called outside it, so it may call requests() or
    // script() without taking m_mutex twice.
    return responder(request);
}

void FakeGateway::serve(int socket)
{
    QByteArray data;
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    // A client that never finishes its request ties up this thread for at most 10 seconds.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // Read the request head and its body, bounded in time.
    while (!m_stopping && std::chrono::steady_clock::now() < giveUp) {
        // Done once the head, the blank line's 4 bytes and Content-Length body bytes have arrived.
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength)
            break;
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, n);
        // Content-Length is read once, when the blank line is first found; mid(15) skips the 15
        // characters of "content-length:".
        if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0) {
            for (const QByteArray& line : data.left(headerEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    contentLength = line.mid(15).trimmed().toLongLong();
            }
        }
    }
    // Without a complete head, nothing is recorded and no response is taken from the script.
    if (headerEnd < 0) {
        ::close(socket);
        return;
    }
    FakeRequest request;
    request.arrived = std::chrono::steady_clock::now();
    // Lines end in \r\n; splitting on '\n' and trimming drops the '\r'.
    const QByteArrayList lines = data.left(headerEnd).split('\n');
    const QByteArrayList first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // The body is cut to Content-Length. If fewer bytes came before the deadline, it holds only
    // those.
    request.body = data.mid(headerEnd + 4, contentLength);

    // The response is taken before the request is recorded, so once a test sees the request, its
    // scripted response has already been used.
    const FakeResponse response = nextResponse(request);
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    m_changed.notify_all();

    // CloseWithoutAnswer matches no branch and reaches the close with nothing sent.
    if (response.mode == FakeResponse::Mode::NeverAnswer) {
        // Hold the line until the client gives up or the server stops.
        while (!m_stopping) {
            pollfd p{socket, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buffer[256];
                if (::recv(socket, buffer, sizeof buffer, 0) <= 0)
                    break;
            }
        }
    } else if (response.mode == FakeResponse::Mode::Stream) {
        stream(socket, response);
    } else if (response.mode == FakeResponse::Mode::Answer && sleepUnlessStopping(response.delay)) {
        const QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Length: "
            + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n" + response.body;
        ::send(socket, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    }
    ::close(socket);
}

} // namespace sms_test
