#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace fakelofter {

// The service's guard against fast readers of post pages: remembers, per client address, when a
// post page was last served to it.
class PostPageLimiter {
  public:
    // Whether a post page may be served to the client now, at least interval after the last one;
    // when it may, now becomes the last. Refused requests leave the last one as it was.
    bool admit(const std::string& client, std::chrono::milliseconds interval);

  private:
    std::mutex mutex_;
    std::map<std::string, std::chrono::steady_clock::time_point> lastServed_;
};

} // namespace fakelofter
