#include "download/picpool.h"

using Lock = std::unique_lock<std::mutex>;

void PicPool::workerEnded(const Ended& ended) {
    {
        Lock lock(mutex_);
        if (!ended.cancelled) {
            ++completed_;
            if (ended.failure != FetchFailure::None)
                failures_.emplace_back(ended.job, ended.failure);
        }
        ended_.push_back(ended);
    }
    changed_.notify_all();
}

std::vector<PicPool::Ended> PicPool::waitForEnded(const std::atomic<bool>* stop) {
    Lock lock(mutex_);
    changed_.wait(lock, [&] { return !ended_.empty() || (stop && *stop); });
    std::vector<Ended> ended;
    ended.swap(ended_);
    return ended;
}

bool PicPool::pause(std::chrono::milliseconds duration, const std::atomic<bool>& stop) {
    Lock lock(mutex_);
    return !changed_.wait_for(lock, duration, [&] { return bool(stop); });
}

void PicPool::wake() {
    // Taking the lock orders the caller's stop before the coordinator's next look at it, so
    // the notification cannot fall between that look and the wait.
    { Lock lock(mutex_); }
    changed_.notify_all();
}

uint32_t PicPool::completed() const {
    Lock lock(mutex_);
    return completed_;
}

uint32_t PicPool::failed() const {
    Lock lock(mutex_);
    return uint32_t(failures_.size());
}

std::vector<std::pair<int, FetchFailure>> PicPool::failures() const {
    Lock lock(mutex_);
    return failures_;
}
