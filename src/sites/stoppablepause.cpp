/*
 * Sleeps in short slices against a fixed end time, asking before each slice whether the job was
 * stopped.
 */
#include "sites/stoppablepause.h"

#include <algorithm>
#include <thread>

namespace {

// How soon a pause notices a stop.
constexpr std::chrono::milliseconds STOP_CHECK(50);

} // namespace

bool PauseUnlessStopped(std::chrono::milliseconds duration, const StopQuery& stopped) {
    const auto end = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (stopped && stopped())
            return false;
        // A pause of 120 ms sleeps about 50, 50 and 20 ms; the steady clock ignores system time
        // changes.
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, STOP_CHECK));
    }
}
