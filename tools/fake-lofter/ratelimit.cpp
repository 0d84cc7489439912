/*
 * Admits a client once the interval since its last admitted request has passed, under one mutex;
 * an interval of zero admits without recording anything.
 */
#include "ratelimit.h"

namespace fakelofter {

bool PostPageLimiter::admit(const std::string& client, std::chrono::milliseconds interval) {
    if (interval.count() <= 0)
        return true;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    const auto last = lastServed_.find(client);
    if (last != lastServed_.end() && now - last->second < interval)
        return false;
    lastServed_[client] = now;
    return true;
}

} // namespace fakelofter
