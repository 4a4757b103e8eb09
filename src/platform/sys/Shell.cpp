#include "Shell.h"

namespace sys {

namespace {
std::shared_ptr<Shell>& current()
{
    static std::shared_ptr<Shell> s = std::make_shared<RecordingShell>();
    return s;
}
} // namespace

Shell& shell()
{
    return *current();
}

void setShell(std::shared_ptr<Shell> s)
{
    current() = s ? std::move(s) : std::make_shared<RecordingShell>();
}

} // namespace sys
