/*
 * Runs one job at a time on a std::jthread, with a fresh flag per run that the thread sets once
 * its work returns.
 */
#include "model/jobthread.h"

#include <system_error>

JobThread::~JobThread() {
    requestStop();
}

bool JobThread::start(Work work) {
    if (thread_.joinable())
        thread_.join();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    try {
        thread_ = std::jthread([work = std::move(work), ended](std::stop_token stop) {
            work(stop);
            *ended = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    ended_ = std::move(ended);
    return true;
}

void JobThread::requestStop() {
    thread_.request_stop();
}

bool JobThread::running() const {
    // The order matters: ended_ is null until a first start succeeds.
    return thread_.joinable() && !*ended_;
}
