#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// The thread of one job, owned by whoever starts the job: started, asked to stop, waited for,
// and joined at the latest when the owner goes.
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

    // Waits at most timeout for the job to end; true when it has ended (its thread is then
    // joined) or none was started.
    bool waitFor(std::chrono::milliseconds timeout);

    bool running() const;

  private:
    struct Ending {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };

    std::shared_ptr<Ending> ending_;
    std::jthread thread_;
};
