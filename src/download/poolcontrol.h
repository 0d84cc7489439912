#pragma once

#include <QString>

#include <atomic>
#include <mutex>

class RunDispatcher;

// The window's hold on a download run's pictures: the stop request of the run and the
// dispatcher of its pictures while one exists. The window owns it beside AppState.
class PoolControl {
  public:
    // A new run starts with no stop requested. Window thread, before the run's thread starts.
    void reset();

    // The window's stop: the run starts no more pictures and cuts off the transfers under way.
    void requestStop();

    const std::atomic<bool>& stopFlag() const { return stop_; }
    // The folder of the earliest album whose pictures are under way; empty when none are.
    QString runningFolder() const;

    // The dispatcher's: its pictures run from attach to detach.
    void attach(RunDispatcher* dispatcher);
    void detach();

  private:
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    RunDispatcher* running_ = nullptr;
};
