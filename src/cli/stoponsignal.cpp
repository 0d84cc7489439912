#include "stoponsignal.h"

#include <atomic>
#include <chrono>

namespace {

// All a handler may safely do is set this; the watcher acts on it.
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free,
              "a signal handler may set only a lock-free atomic");

void Signalled(int) {
    signalled = true;
}

struct sigaction Install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(signal, &action, &previous);
    return previous;
}

} // namespace

StopOnSignal::StopOnSignal(std::function<void()> stop) {
    signalled = false;
    // The handler gives way to the default after the first signal: a second one ends the program.
    previousInt_ = Install(SIGINT, Signalled, SA_RESETHAND);
    previousTerm_ = Install(SIGTERM, Signalled, SA_RESETHAND);
    watcher_ = std::jthread([stop = std::move(stop)](std::stop_token ending) {
        while (!ending.stop_requested()) {
            if (signalled) {
                stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
}

StopOnSignal::~StopOnSignal() {
    watcher_.request_stop();
    watcher_.join();
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool StopOnSignal::stopped() const {
    return signalled;
}
