#include "DbGate.h"

namespace db {

std::recursive_mutex& DbGate::mutex()
{
    static std::recursive_mutex gate;
    return gate;
}

} // namespace db
