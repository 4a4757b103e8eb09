/*
 * Holds a process-wide ClockSetter that starts as a fake refusing every set, so the system time
 * changes only once the program installs a SystemClockSetter. Passing null returns to that
 * refusing fake.
 */
#include "ClockSetter.h"

#include <ctime>

namespace sys {

bool SystemClockSetter::setSystemTime(const QDateTime& utc)
{
    if (!utc.isValid())
        return false;
    const qint64 ms = utc.toMSecsSinceEpoch();
    timespec ts{};
    // The time is split into seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns.
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    // Fails, giving false, when the process lacks the privilege to set the clock.
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

namespace {
std::shared_ptr<ClockSetter>& current()
{
    // Built once, on first use.
    static std::shared_ptr<ClockSetter> s = [] {
        auto fake = std::make_shared<FakeClockSetter>();
        fake->succeed = false;
        return fake;
    }();
    return s;
}
} // namespace

ClockSetter& clockSetter()
{
    return *current();
}

void setClockSetter(std::shared_ptr<ClockSetter> setter)
{
    if (!setter) {
        auto fake = std::make_shared<FakeClockSetter>();
        fake->succeed = false;
        setter = fake;
    }
    current() = std::move(setter);
}

} // namespace sys
