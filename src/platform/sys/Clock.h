#pragma once

#include <QDateTime>
#include <memory>
#include <mutex>

namespace sys {

// The program's clock. Everything that asks for "now" (SQL now(), log times, receipt
// dates, numbering) asks it, so tests and SCHOOLRECEIPT_NOW can fix the time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};

// Starts at a given moment and runs on from there with the real time.
class RunningClock : public Clock
{
public:
    explicit RunningClock(const QDateTime& start);
    QDateTime now() const override;

private:
    QDateTime m_start;
    qint64 m_startMs;
};

// Stands still until set again; for tests.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime& at) : m_at(at) {}
    QDateTime now() const override;
    void set(const QDateTime& at);

private:
    mutable std::mutex m_mutex;
    QDateTime m_at;
};

// The process-wide clock; safe to read from any thread.
std::shared_ptr<const Clock> clock();
void setClock(std::shared_ptr<const Clock> clock);
QDateTime now();
QDate today();

// Applies SCHOOLRECEIPT_NOW ("yyyy-mm-dd hh:mm:ss") when it is set; false when it is set
// but unreadable.
bool applyClockFromEnvironment();

} // namespace sys
