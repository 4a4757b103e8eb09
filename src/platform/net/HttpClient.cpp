#include "HttpClient.h"

#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer
{
    QByteArray body;
    const HttpRequest* request = nullptr;
    qint64 received = 0;
    qint64 maxBody = SmallReplyMaxBytes;
    qint64 uploadTotal = 0;
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
    Clock::time_point lastActivity = Clock::now();
    std::chrono::milliseconds readTimeout{5000};
    bool cancelled = false;
    bool stalled = false;
    bool tooLarge = false;
    bool sinkFailed = false;
    bool requestSent = false;
    CURL* easy = nullptr;
};

// A short count makes libcurl stop with a write error.
size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = qint64(size * count);
    // An announced length over the cap never gets here (CURLOPT_MAXFILESIZE_LARGE).
    if (t->received + n > t->maxBody) {
        t->tooLarge = true;
        return 0;
    }
    t->received += n;
    if (t->request->sink) {
        if (!t->request->sink(data, qsizetype(n))) {
            t->sinkFailed = true;
            return 0;
        }
    } else {
        t->body.append(data, qsizetype(n));
    }
    return size_t(n);
}

// Drives the read time-out (silence on the line; libcurl itself keeps the total deadline),
// the cancel flags and the caller's progress report.
int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* t = static_cast<Transfer*>(user);
    if (ulnow >= t->uploadTotal)
        t->requestSent = true;
    const auto now = Clock::now();
    curl_off_t connectedAfter = 0;
    curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectedAfter);
    if (connectedAfter <= 0)
        t->lastActivity = now; // still connecting: the connect time-out rules
    if (dlnow != t->lastDown || ulnow != t->lastUp) {
        if (dlnow != t->lastDown && t->request->progress)
            t->request->progress(qint64(dlnow), qint64(dltotal));
        t->lastDown = dlnow;
        t->lastUp = ulnow;
        t->lastActivity = now;
    }
    if (t->request->cancel && t->request->cancel->load()) {
        t->cancelled = true;
        return 1;
    }
    if (now - t->lastActivity > t->readTimeout) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

void initOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter { void operator()(CURL* c) const { curl_easy_cleanup(c); } };
struct ListDeleter { void operator()(curl_slist* l) const { curl_slist_free_all(l); } };

} // namespace

HttpResponse HttpClient::perform(const HttpRequest& request)
{
    initOnce();
    HttpResponse response;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        response.error = QStringLiteral("无法创建网络连接");
        return response;
    }
    CURL* c = easy.get();
    Transfer transfer;
    transfer.easy = c;
    transfer.request = &request;
    transfer.maxBody = qMax<qint64>(0, request.maxBodyBytes);
    transfer.readTimeout = std::chrono::milliseconds(qMax(1, request.readTimeoutMs));
    transfer.uploadTotal = request.body.size();

    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // no SIGALRM: safe on any thread
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, request.connectTimeoutMs)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS,
                     long(request.totalTimeoutMs > 0 ? request.totalTimeoutMs : DefaultTotalTimeoutMs));
    // Refused on the announced length, before any of the body arrives.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.maxBody));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    const QByteArray method = request.method.toUpper();
    if (method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
    } else if (method == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
        if (!request.body.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        }
    }
    if (request.body.isEmpty())
        transfer.requestSent = true;

    std::unique_ptr<curl_slist, ListDeleter> headers;
    // A small form never waits for "100 Continue".
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    for (const auto& h : request.headers) {
        const QByteArray line = h.first + ": " + h.second;
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode rc = curl_easy_perform(c);
    response.requestSent = transfer.requestSent;
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        response.completed = true;
        response.status = int(status);
        response.body = std::move(transfer.body);
    } else if (transfer.cancelled) {
        response.failure = HttpResponse::Failure::Cancelled;
        response.error = QStringLiteral("已取消");
    } else if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        response.failure = HttpResponse::Failure::TooLarge;
        response.error = QStringLiteral("文件超过大小上限");
    } else if (transfer.sinkFailed) {
        response.failure = HttpResponse::Failure::SinkFailed;
        response.error = QStringLiteral("写入文件失败");
    } else if (transfer.stalled || rc == CURLE_OPERATION_TIMEDOUT) {
        response.failure = HttpResponse::Failure::TimedOut;
        response.error = QStringLiteral("连接超时");
    } else {
        response.failure = HttpResponse::Failure::Network;
        response.error = QString::fromUtf8(curl_easy_strerror(rc));
    }
    return response;
}

} // namespace net
