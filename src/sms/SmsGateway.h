#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// What a gateway call needs to know, taken whole so that a call never reads settings that
// the other thread is changing.
struct SmsGatewaySettings
{
    int gatewayType = 0;  // SM_WebType: 0 gateway 1, anything else gateway 2
    QString gatewayUrl1;  // scheme, host and port; empty: no request is made
    QString gatewayUrl2;
    QString account;
    QString password;
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 5000;

    QString baseUrl() const { return gatewayType == 0 ? gatewayUrl1 : gatewayUrl2; }
    // From SmsGatewayType, SmsAccount, SmsPassword and config.ini [Other].
    static SmsGatewaySettings fromProgramState();
};

// config.ini [Other] keys of the gateways' base addresses.
inline const QString GatewayUrl1Key = QStringLiteral("SM_WebUrl1");
inline const QString GatewayUrl2Key = QStringLiteral("SM_WebUrl2");

enum class SmsGatewayOperation { Balance = 0, Send = 1 };

struct SmsGatewayOutcome
{
    enum Kind {
        Success,
        GatewayError, // refused, with the gateway's text
        NoReply,      // empty or unusable reply, network failure, time-out
        Unreadable,   // a reply that could not be read
        NotConfigured, // no address: nothing was sent
        CutOff        // a send cancelled after its request went out: the gateway may have it
    };
    Kind kind = NoReply;
    QString errorText; // GatewayError
    QString balance;   // Success of a balance query
    bool isSuccess() const { return kind == Success; }
};

// Reads a gateway's reply body by the protocol of gatewayType.
SmsGatewayOutcome ReadSmsGatewayReply(int gatewayType, SmsGatewayOperation operation, const QByteArray& reply);

// Posts one form line to the gateway's send or balance path; the empty reply when
// anything fails (no connection, a time-out, an HTTP error status, a reply over the size
// cap, no address). `cutAfterSending` tells whether a cancel came after the request left.
QByteArray PostSmsGateway(const SmsGatewaySettings& settings, bool send, const QString& formLine,
                          const std::atomic<bool>* cancel = nullptr, bool* cutAfterSending = nullptr);

// The form line of an operation, with the account, password and text encoded for the
// gateway (UTF-8 for gateway 1, GBK for gateway 2).
QString SmsGatewayFormLine(const SmsGatewaySettings& settings, SmsGatewayOperation operation,
                           const QString& mobile, const QString& content);

struct SmsGatewayHooks
{
    // Receives the status panel texts; the caller brings them to the user-interface thread.
    std::function<void(int panel, const QString& text)> writePanel;
    // Sends only: records the outcome on the queued message; false when it could not be.
    std::function<bool(qint64 smsid, bool accepted)> recordResult;
    const std::atomic<bool>* cancel = nullptr;
};

// Balance query or send through the chosen gateway: writes panels 2 and 3, sets
// SmsSenderState (1 after success, 3 after any failure) and, for a send, records the
// result. Keeps nothing between calls; calls from both threads are taken one at a time.
// A gateway without an address makes no request, records nothing and shows "未知"; a send
// cut off after its request went out (CutOff) records nothing either.
SmsGatewayOutcome CallSmsGateway(const SmsGatewaySettings& settings, SmsGatewayOperation operation,
                                 const QString& mobile, const QString& content, qint64 smsid,
                                 const SmsGatewayHooks& hooks);
