#include "BackgroundTransfer.h"

namespace net {

BackgroundTransfer::~BackgroundTransfer()
{
    stop();
}

bool BackgroundTransfer::start(std::function<void(const std::atomic<bool>& cancel)> work)
{
    if (running())
        return false;
    if (m_thread.joinable())
        m_thread.join(); // finished: only its end is left to collect
    m_cancel = false;
    m_done = false;
    m_thread = std::thread([this, work = std::move(work)] {
        work(m_cancel);
        m_done = true;
    });
    return true;
}

void BackgroundTransfer::stop()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace net
