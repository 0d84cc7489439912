#pragma once

#include <csignal>
#include <functional>
#include <thread>

// While it lives, Ctrl-C (SIGINT) and SIGTERM ask the job to stop instead of ending the program,
// so that a download ends as the window's stop ends it: transfers cut, no half file, no empty
// folder of its own left. A second signal ends the program at once.
class StopOnSignal {
  public:
    explicit StopOnSignal(std::function<void()> stop);
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    // Whether a signal asked for the stop.
    bool stopped() const;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    std::jthread watcher_;
};
