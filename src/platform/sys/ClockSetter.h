#pragma once

#include <QDateTime>
#include <memory>

namespace sys {

// Sets the computer's clock. Tests replace it: they run as root, where the real one works.
class ClockSetter
{
public:
    virtual ~ClockSetter() = default;
    virtual bool setSystemTime(const QDateTime& utc) = 0;
};

class SystemClockSetter : public ClockSetter
{
public:
    bool setSystemTime(const QDateTime& utc) override;
};

class FakeClockSetter : public ClockSetter
{
public:
    bool setSystemTime(const QDateTime& utc) override
    {
        lastSet = utc;
        ++calls;
        return succeed;
    }
    bool succeed = true;
    int calls = 0;
    QDateTime lastSet;
};

// The process-wide setter; a fake that refuses until the program sets the real one.
ClockSetter& clockSetter();
void setClockSetter(std::shared_ptr<ClockSetter> setter);

} // namespace sys
