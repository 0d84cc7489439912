#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

// The thread of one job, owned by whoever starts the job: started, asked to stop, and joined at
// the latest when the owner goes.
class JobThread {
  public:
    using Work = std::function<void(std::stop_token)>;

    JobThread() = default;
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Runs work on a new thread, after joining the thread of the job before, which must have
    // ended or be about to. False when the system gives no thread.
    bool start(Work work);

    // Asks the job to stop through its stop token; the job decides how soon.
    void requestStop();

    bool running() const;

  private:
    std::shared_ptr<std::atomic<bool>> ended_;
    std::jthread thread_;
};
