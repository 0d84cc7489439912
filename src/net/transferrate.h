#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

// A bandwidth shared by every transfer of a run at once: each transfer books the bytes it has
// received and waits until the run's total keeps to the rate. Whatever the number of transfers
// under way, together they never go faster, and one alone may use the whole.
class TransferRate {
  public:
    using Clock = std::chrono::steady_clock;

    explicit TransferRate(std::uint64_t bytesPerSecond);

    // Books bytes that arrived at now; the time from which the transfer may read on. Time the
    // transfers left unused is credit for a short burst only, so that the total keeps to the
    // rate over any few seconds.
    Clock::time_point book(std::uint64_t bytes, Clock::time_point now);

    // Books bytes arriving now and waits until they fit; a cancel ends the wait early.
    void take(std::uint64_t bytes, const std::function<bool()>& cancelled);

  private:
    std::mutex mutex_;
    const double nanosecondsPerByte_;
    Clock::time_point paidUntil_{}; // when the bytes booked so far are all paid for
};
