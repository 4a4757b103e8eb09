#pragma once

#include "SmsGateway.h"
#include "SmsSendJournal.h"
#include "SmsSenderOptions.h"
#include "platform/db/Connection.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// The SMS sender: a thread with its own connection to the database file that takes the
// queued messages one at a time (lowest smsid first, at most one fetch per fetch interval),
// sends them through the gateway and records the outcome; while the gateway is in error it
// asks for the balance once per balance interval. Its database work runs in units under
// the database gate; its status texts leave through panelText, which reaches receivers on
// their own thread (queued). Lives on the user-interface thread as an object.
class TMyThread : public QObject
{
    Q_OBJECT

public:
    explicit TMyThread(const SmsSenderOptions& options, QObject* parent = nullptr);
    ~TMyThread() override;

    void start();
    // Asks the thread to leave, cancels a balance query in flight, gives a send the options'
    // stop wait to finish, then cuts it off and joins. True when it left within that wait.
    // Safe to call twice and when never started.
    bool stop();
    bool isRunning() const { return m_thread.joinable(); }

    // The gateway and account the thread uses from its next call on; any thread.
    void setGatewaySettings(const SmsGatewaySettings& settings);

signals:
    void panelText(int panel, const QString& text);

private:
    struct Message
    {
        qint64 smsid = -1;
        QString content;
        QString mobile;
    };
    struct PendingOutcome
    {
        qint64 smsid = -1;
        QString mobile;
        bool accepted = false;
        bool unknown = false; // the program ended while the message was at the gateway
    };
    using Steady = std::chrono::steady_clock;

    void Execute();
    void pass();
    void sendStep();
    bool fetch();
    bool recordPending(bool waitForGate);
    bool recordOutcome(qint64 smsid, const QString& mobile, bool accepted);
    void recoverJournal();
    bool ensureOpen();
    bool acquireGate(std::unique_lock<std::recursive_mutex>& gate, std::chrono::milliseconds maxWait);
    bool waitForStop(std::chrono::milliseconds timeout);
    void writePanel(int panel, const QString& text);
    void writePanelThrottled(int panel, const QString& text);
    SmsGatewaySettings gatewaySettings() const;

    SmsSenderOptions m_options;
    SmsSendJournal m_journal;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopRequested = false;
    bool m_stopped = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_cutSend{false};
    SmsGatewaySettings m_settings;

    // Sender thread only.
    db::Connection m_connection;
    std::optional<Message> m_inHand;
    std::optional<PendingOutcome> m_pending;
    Steady::time_point m_lastFetch;
    Steady::time_point m_lastBalance;
    Steady::time_point m_lastPendingTry;
    Steady::time_point m_lastThrottled;
    QString m_lastThrottledText;
};
