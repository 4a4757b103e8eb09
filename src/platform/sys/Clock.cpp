/*
 * Keeps one process-wide Clock behind a mutex-guarded shared pointer, starting as the system
 * clock. now() and today() read it, setClock swaps it, and applyClockFromEnvironment installs a
 * RunningClock from SCHOOLRECEIPT_NOW.
 */
#include "Clock.h"

#include "platform/text/DateText.h"

#include <chrono>
#include <mutex>

namespace sys {

namespace {
std::mutex g_clockMutex;
// A caller holding the returned pointer keeps the old clock alive after setClock replaces it.
std::shared_ptr<const Clock> g_clock = std::make_shared<SystemClock>();

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

QDateTime SystemClock::now() const
{
    const QDateTime t = QDateTime::currentDateTime();
    // Milliseconds are dropped, so times compare and print at whole seconds.
    return t.addMSecs(-t.time().msec());
}

// Uses the steady clock, so changes to the system time do not move this clock.
RunningClock::RunningClock(const QDateTime& start) : m_start(start), m_startMs(monotonicMs()) {}

QDateTime RunningClock::now() const
{
    const qint64 elapsed = monotonicMs() - m_startMs;
    // Only whole seconds are added: 1999 ms elapsed advances the start by 1 second.
    return m_start.addSecs(elapsed / 1000);
}

QDateTime FixedClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_at;
}

void FixedClock::set(const QDateTime& at)
{
    std::lock_guard lock(m_mutex);
    m_at = at;
}

std::shared_ptr<const Clock> clock()
{
    std::lock_guard lock(g_clockMutex);
    return g_clock;
}

void setClock(std::shared_ptr<const Clock> c)
{
    std::lock_guard lock(g_clockMutex);
    // A null clock restores the system clock.
    g_clock = c ? std::move(c) : std::make_shared<SystemClock>();
}

QDateTime now()
{
    return clock()->now();
}

QDate today()
{
    return now().date();
}

bool applyClockFromEnvironment()
{
    const QByteArray value = qgetenv("SCHOOLRECEIPT_NOW");
    // Unset or empty means no change, and counts as success.
    if (value.isEmpty())
        return true;
    const QDateTime start = text::parseDateTime(QString::fromUtf8(value));
    if (!start.isValid())
        return false;
    setClock(std::make_shared<RunningClock>(start));
    return true;
}

} // namespace sys
