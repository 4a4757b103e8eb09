#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace net {

// Network work on a thread of its own, handed a cancel flag that its transfers check. The
// owner can always end it: stop() raises the flag and joins, which the transfers' progress
// check turns into a wait of about a second whatever a server does.
class BackgroundTransfer
{
public:
    BackgroundTransfer() = default;
    ~BackgroundTransfer();
    BackgroundTransfer(const BackgroundTransfer&) = delete;
    BackgroundTransfer& operator=(const BackgroundTransfer&) = delete;

    // False (and nothing started) while earlier work is still running.
    bool start(std::function<void(const std::atomic<bool>& cancel)> work);
    void cancel() { m_cancel = true; }
    void stop();
    bool running() const { return m_thread.joinable() && !m_done.load(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
};

} // namespace net
