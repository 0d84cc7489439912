#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class PicPool;

// The window's hold on the download pools: the stop request of the run and whether a pool
// runs. The window owns it beside AppState; the pools of every run report to it.
class PoolControl {
  public:
    // A new run starts with no stop requested. Window thread, before the run's thread starts.
    void reset();

    // The window's stop: the running pool hands out no more pictures, and the run starts no
    // later pool. Transfers under way finish in the background.
    void requestStop();

    const std::atomic<bool>& stopFlag() const { return stop_; }
    bool poolRunning() const { return poolRunning_; }
    // The folder of the album whose pool runs; empty when none runs.
    QString runningFolder() const;

    // The coordinator's: its pool runs from attach to detach.
    void attach(const std::shared_ptr<PicPool>& pool);
    void detach();

  private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> poolRunning_{false};
    mutable std::mutex mutex_;
    std::shared_ptr<PicPool> running_;
};
