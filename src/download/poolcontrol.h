#pragma once

#include <QString>

#include <atomic>
#include <mutex>

// The pictures of a run, as the window reaches them while they run.
class RunningPictures {
  public:
    // Cuts off every transfer under way and starts nothing more; any thread.
    virtual void stop() = 0;
    // The folder of the earliest album that is not finished; empty when there is none.
    virtual QString runningFolder() const = 0;

  protected:
    ~RunningPictures() = default;
};

// The window's hold on a download run's pictures: the stop request of the run and the
// pictures while they run. The window owns it beside AppState.
class PoolControl {
  public:
    // A new run starts with no stop requested. Window thread, before the run's thread starts.
    void reset();

    // The window's stop: the run starts no more pictures and cuts off the transfers under way.
    void requestStop();

    const std::atomic<bool>& stopFlag() const { return stop_; }
    // The folder of the earliest album whose pictures are under way; empty when none are.
    QString runningFolder() const;

    // The run's: its pictures run from attach to detach.
    void attach(RunningPictures* pictures);
    void detach();

  private:
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    RunningPictures* running_ = nullptr;
};
