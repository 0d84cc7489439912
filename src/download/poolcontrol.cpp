#include "download/poolcontrol.h"

#include "download/picpool.h"

using Lock = std::lock_guard<std::mutex>;

void PoolControl::reset() {
    stop_ = false;
}

void PoolControl::requestStop() {
    stop_ = true;
    // A pool attached after this point sees the flag at its first look; one attached before
    // is woken here.
    Lock lock(mutex_);
    if (running_)
        running_->wake();
}

void PoolControl::attach(const std::shared_ptr<PicPool>& pool) {
    Lock lock(mutex_);
    running_ = pool;
    poolRunning_ = true;
}

void PoolControl::detach() {
    Lock lock(mutex_);
    poolRunning_ = false;
    running_.reset();
}

QString PoolControl::runningFolder() const {
    Lock lock(mutex_);
    return running_ ? running_->jobs.folder : QString();
}
