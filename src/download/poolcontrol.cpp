#include "download/poolcontrol.h"

using Lock = std::lock_guard<std::mutex>;

void PoolControl::reset() {
    stop_ = false;
}

void PoolControl::requestStop() {
    stop_ = true;
    // Pictures attached after this point see the flag at once; those attached before are
    // stopped here.
    Lock lock(mutex_);
    if (running_)
        running_->stop();
}

void PoolControl::attach(RunningPictures* pictures) {
    Lock lock(mutex_);
    running_ = pictures;
}

void PoolControl::detach() {
    Lock lock(mutex_);
    running_ = nullptr;
}

QString PoolControl::runningFolder() const {
    Lock lock(mutex_);
    return running_ ? running_->runningFolder() : QString();
}
