/*
 * Keeps one album's tally of ended pictures under a single mutex, so workers can report while
 * other threads read.
 */
#include "download/picpool.h"

using Lock = std::lock_guard<std::mutex>;

void PicPool::workerEnded(const Ended& ended) {
    if (ended.cancelled)
        return;
    Lock lock(mutex_);
    // Unsaved jobs count here too, so completed minus failed gives the saved ones.
    ++completed_;
    if (ended.failure != FetchFailure::None)
        failures_.emplace_back(ended.job, PictureFault{ended.failure, ended.status});
}

uint32_t PicPool::completed() const {
    Lock lock(mutex_);
    return completed_;
}

uint32_t PicPool::failed() const {
    Lock lock(mutex_);
    return uint32_t(failures_.size());
}

std::vector<std::pair<int, PictureFault>> PicPool::failures() const {
    Lock lock(mutex_);
    return failures_;
}
