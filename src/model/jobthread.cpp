#include "model/jobthread.h"

#include <system_error>

JobThread::~JobThread() {
    requestStop();
}

bool JobThread::start(Work work) {
    if (thread_.joinable())
        thread_.join();
    auto ending = std::make_shared<Ending>();
    try {
        thread_ = std::jthread([work = std::move(work), ending](std::stop_token stop) {
            work(stop);
            {
                const std::lock_guard lock(ending->mutex);
                ending->done = true;
            }
            ending->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    ending_ = std::move(ending);
    return true;
}

void JobThread::requestStop() {
    thread_.request_stop();
}

bool JobThread::waitFor(std::chrono::milliseconds timeout) {
    if (!thread_.joinable())
        return true;
    {
        std::unique_lock lock(ending_->mutex);
        if (!ending_->ended.wait_for(lock, timeout, [this] { return ending_->done; }))
            return false;
    }
    thread_.join();
    return true;
}

bool JobThread::running() const {
    if (!thread_.joinable())
        return false;
    const std::lock_guard lock(ending_->mutex);
    return !ending_->done;
}
