#include "download/poolcontrol.h"

#include "download/rundispatcher.h"

using Lock = std::lock_guard<std::mutex>;

void PoolControl::reset() {
    stop_ = false;
}

void PoolControl::requestStop() {
    stop_ = true;
    // A dispatcher attached after this point sees the flag at once; one attached before is
    // stopped here.
    Lock lock(mutex_);
    if (running_)
        running_->stop();
}

void PoolControl::attach(RunDispatcher* dispatcher) {
    Lock lock(mutex_);
    running_ = dispatcher;
}

void PoolControl::detach() {
    Lock lock(mutex_);
    running_ = nullptr;
}

QString PoolControl::runningFolder() const {
    Lock lock(mutex_);
    return running_ ? running_->runningFolder() : QString();
}
