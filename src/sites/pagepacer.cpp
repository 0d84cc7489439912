#include "sites/pagepacer.h"

#include <algorithm>

namespace {

// Requests do not arrive as evenly as they leave: a slower connection of the one before
// brings two closer together at the host. A twentieth of the interval covers that.
std::chrono::milliseconds WithMargin(std::chrono::milliseconds interval) {
    return interval + interval / 20;
}

} // namespace

bool PagePacer::waitTurn(const QString& host, std::chrono::milliseconds interval,
                         const StopQuery& stopped) {
    if (interval <= std::chrono::milliseconds::zero())
        return !(stopped && stopped());
    Clock::time_point turn;
    {
        const std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        Clock::time_point& next = nextTurn_[host];
        turn = std::max(now, next);
        next = turn + WithMargin(interval);
    }
    return PauseUnlessStopped(std::chrono::ceil<std::chrono::milliseconds>(turn - Clock::now()),
                              stopped);
}

PagePacer& ServicePacer() {
    // Every reading of a page has ended by the time the process exits.
    static PagePacer pacer;
    return pacer;
}
