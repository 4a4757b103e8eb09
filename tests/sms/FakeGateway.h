#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sms_test {

struct FakeRequest
{
    QByteArray method;
    QByteArray target; // as sent, a trailing "?" included
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::steady_clock::time_point arrived;

    QByteArray header(const QByteArray& name) const;
    // The form's fields in their order, values percent-decoded (bytes as sent).
    QList<QPair<QByteArray, QByteArray>> formFields() const;
};

struct FakeResponse
{
    enum class Mode { Answer, NeverAnswer, CloseWithoutAnswer, Stream };
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray body;
    std::chrono::milliseconds delay{0};
    // Stream: `streamBytes` of filler in pieces of `chunk` bytes, one piece per `interval`,
    // under an announced length (none when negative); ends early when the client hangs up.
    qint64 streamBytes = 0;
    qint64 announcedLength = -1;
    qsizetype chunk = 64 * 1024;
    std::chrono::milliseconds interval{0};

    static FakeResponse text(const QByteArray& body, int status = 200);
    static FakeResponse never();
    static FakeResponse closeAtOnce();
    static FakeResponse stream(qint64 bytes, qint64 announcedLength, qsizetype chunk = 64 * 1024,
                               std::chrono::milliseconds interval = std::chrono::milliseconds(0));
};

// A real HTTP/1.1 server on 127.0.0.1 and an ephemeral port, in its own threads. Every
// request is recorded; answers come from a script (first in, first out) and, when the
// script is empty, from the responder. Stops by itself on destruction.
class FakeGateway
{
public:
    FakeGateway();
    ~FakeGateway();

    QString baseUrl() const;
    void script(const FakeResponse& response);
    void setResponder(std::function<FakeResponse(const FakeRequest&)> responder);

    std::vector<FakeRequest> requests() const;
    size_t requestCount() const;
    // Waits (bounded) until at least n requests arrived.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;
    // Body bytes of streamed replies taken by the line so far, and how many streams ended
    // because the client hung up.
    qint64 streamedBytes() const { return m_streamed.load(); }
    bool waitForHangUps(int n, std::chrono::milliseconds timeout) const;

private:
    void acceptLoop();
    void serve(int socket);
    FakeResponse nextResponse(const FakeRequest& request);
    bool sleepUnlessStopping(std::chrono::milliseconds duration);
    void stream(int socket, const FakeResponse& response);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_streamed{0};
    std::atomic<int> m_hangUps{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::thread> m_connections;
    std::vector<FakeRequest> m_requests;
    std::deque<FakeResponse> m_script;
    std::function<FakeResponse(const FakeRequest&)> m_responder;
};

} // namespace sms_test
