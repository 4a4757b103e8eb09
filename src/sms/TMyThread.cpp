/*
 * Runs the SMS sender loop on its own std::thread. Execute first replays any journal left by an
 * earlier run, then calls pass once per loop wait until a stop is requested. Each pass records a
 * pending outcome, sends the message in hand, or, when the sender is ready and inside the send
 * window, fetches the next queued row; in any other state that is not off, it asks the gateway for
 * the balance. A send is marked in the journal before the gateway call and its outcome after it,
 * so a run that dies mid-send is settled at the next start. m_mutex and m_wake carry the stop
 * handshake between stop and Execute.
 */
#include "TMyThread.h"

#include "SmsPanels.h"
#include "SmsRecorder.h"
#include "SmsSendTime.h"
#include "core/ProgramState.h"
#include "platform/db/DbGate.h"
#include "platform/db/Query.h"
#include "platform/sys/Clock.h"

using namespace std::chrono_literals;

TMyThread::TMyThread(const SmsSenderOptions& options, QObject* parent)
    : QObject(parent),
      m_options(options),
      m_journal(options.journalPath.isEmpty() ? options.databasePath + QStringLiteral("-sms") : options.journalPath)
{
}

TMyThread::~TMyThread()
{
    // Joins the thread before the members it uses are destroyed.
    stop();
}

void TMyThread::start()
{
    // A second start while the thread runs does nothing; once stop has joined, the thread can be
    // started again.
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Flags left set by the last stop are cleared before the new thread reads them, or it
        // would leave at once.
        m_stopRequested = false;
        m_stopped = false;
    }
    m_cancel = false;
    m_cutSend = false;
    m_thread = std::thread([this] { Execute(); });
}

bool TMyThread::stop()
{
    if (!m_thread.joinable())
        return true;
    bool inTime = false;
    {
        std::unique_lock lock(m_mutex);
        // Ends the loop at its next waitForStop. m_cancel aborts a balance query, while a send
        // keeps running until m_cutSend is set.
        m_stopRequested = true;
        m_cancel = true;
        m_wake.notify_all();
        // Execute sets m_stopped as its last step, so this is true only if the thread finished
        // within stopWait.
        inTime = m_wake.wait_for(lock, m_options.stopWait, [this] { return m_stopped; });
    }
    // Set only after the wait, so a send in flight gets the whole stop wait; join then waits for
    // however long the cut takes.
    m_cutSend = true;
    m_thread.join();
    return inTime;
}

void TMyThread::setGatewaySettings(const SmsGatewaySettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_settings = settings;
}

SmsGatewaySettings TMyThread::gatewaySettings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

bool TMyThread::waitForStop(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // Sleeps up to timeout but returns true as soon as stop notifies; with zero it only checks the
    // flag.
    return m_wake.wait_for(lock, timeout, [this] { return m_stopRequested; });
}

void TMyThread::writePanel(int panel, const QString& text)
{
    emit panelText(panel, text);
}

// A text the loop repeats on every pass goes out at most once a second.
void TMyThread::writePanelThrottled(int panel, const QString& text)
{
    const auto now = Steady::now();
    // Example: the same text at 0 s and 0.4 s goes out once; at 1.2 s it goes out again. A
    // different text always goes out and restarts the clock.
    if (text == m_lastThrottledText && now - m_lastThrottled < 1s)
        return;
    m_lastThrottledText = text;
    m_lastThrottled = now;
    writePanel(panel, text);
}

void TMyThread::Execute()
{
    const auto started = Steady::now();
    // The first fetch and the first balance query each wait one full interval after start.
    m_lastFetch = started;
    m_lastBalance = started;
    // Backdated by one fetch interval so the first unforced recordPending is not throttled.
    m_lastPendingTry = started - m_options.fetchInterval;
    // Runs before the first pass so an outcome from an earlier run is recorded before anything new
    // is fetched.
    recoverJournal();
    while (!waitForStop(0ms)) {
        pass();
        if (waitForStop(m_options.loopWait))
            break;
    }
    {
        // The connection is closed only if the gate is free at once; otherwise it stays open
        // rather than block the stop.
        std::unique_lock gate(db::DbGate::mutex(), std::try_to_lock);
        if (gate.owns_lock())
            m_connection.close();
    }
    std::lock_guard lock(m_mutex);
    // Set last, under the mutex, for the predicate in stop.
    m_stopped = true;
    m_wake.notify_all();
}

bool TMyThread::acquireGate(std::unique_lock<std::recursive_mutex>& gate, std::chrono::milliseconds maxWait)
{
    // The user-interface side holds the gate for a whole transaction or while maintenance
    // has the file closed; the sender never blocks on it, so a stop is always heard.
    const auto until = Steady::now() + maxWait;
    // With maxWait 0 this is a single try, because after a failure the deadline has already
    // passed; otherwise it retries once per loop wait until the deadline or a stop.
    gate = std::unique_lock(db::DbGate::mutex(), std::try_to_lock);
    while (!gate.owns_lock()) {
        if (Steady::now() >= until || waitForStop(m_options.loopWait))
            return false;
        gate = std::unique_lock(db::DbGate::mutex(), std::try_to_lock);
    }
    return true;
}

bool TMyThread::ensureOpen()
{
    if (m_connection.isOpen())
        return true;
    try {
        // A failure to open is returned as false, not thrown; the next call tries again.
        m_connection.open(m_options.databasePath, db::OpenMode::ReadWrite);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TMyThread::recoverJournal()
{
    const std::optional<SmsSendJournal::Entry> entry = m_journal.read();
    if (!entry) {
        m_journal.clear();
        return;
    }
    PendingOutcome pending;
    pending.smsid = entry->smsid;
    pending.mobile = entry->mobile;
    // Accepted and Refused give a known result; Posting means the gateway call never returned, so
    // the message is given up rather than sent again.
    pending.accepted = entry->stage == SmsSendJournal::Stage::Accepted;
    pending.unknown = entry->stage == SmsSendJournal::Stage::Posting;
    m_pending = pending;
}

bool TMyThread::recordPending(bool waitForGate)
{
    if (!m_pending)
        return true;
    const auto now = Steady::now();
    // Unforced attempts run at most once per fetch interval; forced ones, after a send, wait up to
    // one fetch interval for the gate.
    if (!waitForGate && now - m_lastPendingTry < m_options.fetchInterval)
        return false;
    m_lastPendingTry = now;
    std::unique_lock<std::recursive_mutex> gate;
    if (!acquireGate(gate, waitForGate ? m_options.fetchInterval : 0ms) || !ensureOpen())
        return false;
    try {
        db::Query row(m_connection);
        row.open(QStringLiteral("select mobile from sm_sms where smsid=?"), {m_pending->smsid});
        // A journal from another database file (restored meanwhile) names some other row.
        const bool sameMessage = !row.eof()
            && (m_pending->mobile.isEmpty() || row.asString(QStringLiteral("mobile")) == m_pending->mobile);
        // A pending outcome with an empty mobile matches any row. A missing or mismatched row
        // writes nothing, yet the pending outcome and the journal are still dropped below.
        if (sameMessage) {
            if (m_pending->unknown)
                GiveUpSms(m_connection, m_pending->smsid);
            else
                RecordSmsResult(m_connection, m_pending->smsid, m_pending->accepted);
        }
    } catch (const std::exception&) {
        // Busy or replaced file: drop the connection and try again on a later pass.
        m_connection.close();
        return false;
    }
    // Reached only after a successful write or a row that did not match; an error above keeps both
    // for a later pass.
    m_pending.reset();
    m_journal.clear();
    return true;
}

bool TMyThread::recordOutcome(qint64 smsid, const QString& mobile, bool accepted)
{
    PendingOutcome pending;
    pending.smsid = smsid;
    pending.mobile = mobile;
    pending.accepted = accepted;
    m_pending = pending;
    // The journal is written before the database so that a crash between the two writes is
    // replayed by recoverJournal.
    m_journal.write({accepted ? SmsSendJournal::Stage::Accepted : SmsSendJournal::Stage::Refused, smsid, mobile});
    return recordPending(true);
}

bool TMyThread::fetch()
{
    std::unique_lock<std::recursive_mutex> gate;
    if (!acquireGate(gate, 0ms))
        return false;
    // A connection that cannot open still counts as a fetch, so the next try waits a fetch
    // interval.
    if (!ensureOpen())
        return true;
    try {
        db::Query q(m_connection);
        // Takes the lowest smsid among new rows (billstate 0) and rows in state 2 tried fewer than
        // four times.
        q.open(QStringLiteral("select smsid,content,mobile from sm_sms where billstate=0 or "
                              "(billstate=2 and sendtimes<4) order by smsid asc limit 1"));
        if (!q.eof()) {
            m_inHand = Message{q.asInt64(QStringLiteral("smsid")), q.asString(QStringLiteral("content")),
                               q.asString(QStringLiteral("mobile"))};
            State().SmsSenderState = sms::SenderSending;
        }
    } catch (const std::exception&) {
        m_connection.close();
    }
    // False only when the gate was busy; m_lastFetch then stays unchanged, so the next pass tries
    // again.
    return true;
}

void TMyThread::pass()
{
    const auto now = Steady::now();
    if (m_pending)
        recordPending(false);
    // A message in hand is sent before the sender state is consulted, at most one send per pass.
    if (m_inHand) {
        sendStep();
        return;
    }
    const SmsGatewaySettings settings = gatewaySettings();
    const int state = State().SmsSenderState;
    if (state == sms::SenderOff)
        return;
    if (state == sms::SenderReady) {
        if (!IsSmsSendTime(settings.gatewayType, sys::now())) {
            State().SmsInSendWindow = false;
            writePanelThrottled(sms::GatewayPanel, sms::GatewayOutOfHoursText);
            return;
        }
        State().SmsInSendWindow = true;
        // An outcome not yet recorded goes first: nothing else is fetched meanwhile.
        if (!m_pending && now - m_lastFetch >= m_options.fetchInterval
            && State().SmsSenderState == sms::SenderReady && fetch()) {
            m_lastFetch = now;
            writePanel(sms::GatewayPanel, sms::GatewayNormalText);
        }
        return;
    }
    // Any other state, such as the gateway error state, gets a balance query at most once per
    // balance interval, which stop can abort through m_cancel.
    if (now - m_lastBalance >= m_options.balanceInterval) {
        m_lastBalance = now;
        SmsGatewayHooks hooks;
        hooks.writePanel = [this](int panel, const QString& text) { writePanel(panel, text); };
        hooks.cancel = &m_cancel;
        CallSmsGateway(settings, SmsGatewayOperation::Balance, {}, {}, -1, hooks);
    }
}

void TMyThread::sendStep()
{
    const Message message = *m_inHand;
    // Taken out of hand before any early return, so each fetch leads to at most one gateway call.
    m_inHand.reset();
    if (State().SmsSenderState != sms::SenderSending || message.content.isEmpty() || message.mobile.isEmpty())
        return;
    const SmsGatewaySettings settings = gatewaySettings();
    if (!IsSmsSendTime(settings.gatewayType, sys::now())) {
        State().SmsInSendWindow = false;
        writePanelThrottled(sms::GatewayPanel, sms::GatewayOutOfHoursText);
        return;
    }
    State().SmsInSendWindow = true;
    // Without this mark a program killed during the call could not know it may have sent.
    if (!m_journal.write({SmsSendJournal::Stage::Posting, message.smsid, message.mobile})) {
        writePanel(sms::GatewayPanel, sms::GatewayBrokenText);
        // A journal that cannot be written puts the sender into the error state, which pass
        // answers with balance queries only.
        State().SmsSenderState = sms::SenderGatewayError;
        return;
    }
    SmsGatewayHooks hooks;
    hooks.writePanel = [this](int panel, const QString& text) { writePanel(panel, text); };
    // Cut off only when a stop has waited for it in vain; see CallSmsGateway.
    hooks.cancel = &m_cutSend;
    hooks.recordResult = [this, &message](qint64 smsid, bool accepted) {
        return recordOutcome(smsid, message.mobile, accepted);
    };
    // Only a NotConfigured outcome clears the journal here; for any other, the journal is left to
    // recordOutcome or to the next start.
    const SmsGatewayOutcome outcome =
        CallSmsGateway(settings, SmsGatewayOperation::Send, message.mobile, message.content, message.smsid, hooks);
    // A send cut off at the gateway keeps its journal: the next start gives it up rather
    // than send it twice.
    if (outcome.kind == SmsGatewayOutcome::NotConfigured)
        m_journal.clear();
}
