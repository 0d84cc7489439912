/*
 * Paces transfers through one shared point in time, which each booking pushes on by the cost of
 * its bytes. The lock covers only that update and the sleep comes after it, so waiting transfers
 * do not hold up each other's bookings.
 */
#include "net/transferrate.h"

#include <algorithm>
#include <thread>

namespace {

constexpr auto BURST = std::chrono::milliseconds(50);
// How soon a cancelled transfer stops waiting.
constexpr auto CANCEL_CHECK = std::chrono::milliseconds(50);

} // namespace

TransferRate::TransferRate(std::uint64_t bytesPerSecond)
    : nanosecondsPerByte_(1e9 / double(std::max<std::uint64_t>(bytesPerSecond, 1))) {}

TransferRate::Clock::time_point TransferRate::book(std::uint64_t bytes, Clock::time_point now) {
    const auto cost = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::nano>(double(bytes) * nanosecondsPerByte_));
    std::lock_guard lock(mutex_);
    // From idle at 1,000,000 bytes a second, 100,000 bytes cost 100 ms, so the wait is 50 ms.
    paidUntil_ = std::max(paidUntil_, now) + cost;
    return paidUntil_ - BURST;
}

void TransferRate::take(std::uint64_t bytes, const std::function<bool()>& cancelled) {
    const Clock::time_point due = book(bytes, Clock::now());
    for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
        if (cancelled && cancelled())
            return;
        std::this_thread::sleep_for(std::min<Clock::duration>(due - now, CANCEL_CHECK));
    }
}
