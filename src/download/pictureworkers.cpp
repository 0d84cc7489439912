/*
 * Runs given tasks on a fixed set of threads sharing one locked queue: give() adds at the back and
 * wakes a thread, work() takes from the front.
 */
#include "download/pictureworkers.h"

#include <algorithm>
#include <system_error>

PictureWorkers::PictureWorkers(int count) {
    threads_.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this](std::stop_token stop) { work(stop); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

PictureWorkers::~PictureWorkers() {
    // Each thread finishes the task it has, then sees the stop; tasks not yet taken are not run.
    for (std::jthread& thread : threads_)
        thread.request_stop();
    available_.notify_all();
    threads_.clear();
}

void PictureWorkers::give(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    available_.notify_one();
}

void PictureWorkers::work(std::stop_token stop) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            // After a stop the wait still returns true while tasks are queued, so a thread leaves
            // only when it finds the queue empty.
            if (!available_.wait(lock, stop, [this] { return !tasks_.empty(); }))
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs unlocked, so other workers can take tasks meanwhile.
        task();
    }
}
