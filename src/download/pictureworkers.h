#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads that download a run's pictures: a fixed number of them, each taking one task at
// a time in the order the tasks were given. They end with the run, once their tasks have.
class PictureWorkers {
  public:
    // Starts up to count threads, fewer when the system gives no more.
    explicit PictureWorkers(int count);
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    int count() const { return int(threads_.size()); }

    // Runs the task on the next worker that is free.
    void give(std::function<void()> task);

  private:
    void work(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any available_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::jthread> threads_;
};
