#pragma once

#include <mutex>

namespace db {

// The database gate: one process-wide lock around every unit of database work, so the
// SMS sender's connection never interleaves with a transaction of the user-interface
// thread, and nothing touches the file while maintenance has it closed. Re-entrant on
// one thread: a transaction holds it and its statements take it again.
class DbGate
{
public:
    static std::recursive_mutex& mutex();
};

class GateLock
{
public:
    GateLock() : m_lock(DbGate::mutex()) {}
    GateLock(const GateLock&) = delete;
    GateLock& operator=(const GateLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

} // namespace db
