#include "net/transferrate.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = TransferRate::Clock;

// The burst of credit time left unused gives.
constexpr auto burst = 50ms;

TEST(TransferRate, TransfersShareOneScheduleAtTheRate) {
    TransferRate rate(1000);
    const Clock::time_point start = Clock::now();
    // Two transfers' bytes arriving together are paid for one after the other.
    EXPECT_EQ(rate.book(1000, start), start + 1s - burst);
    EXPECT_EQ(rate.book(500, start), start + 1500ms - burst);
    // Bytes that arrive later than their turn wait only for themselves.
    EXPECT_EQ(rate.book(1000, start + 10s), start + 11s - burst);
}

// However many transfers book and whenever, the bytes allowed by any moment are the rate's
// share of the time since the first, and a burst.
TEST(TransferRate, FifteenTransfersTogetherKeepToTheRate) {
    constexpr std::uint64_t bytesPerSecond = 2000 * 1024;
    constexpr std::uint64_t piece = 16 * 1024;
    TransferRate rate(bytesPerSecond);
    const Clock::time_point start = Clock::now();
    std::vector<Clock::time_point> next(15, start);
    std::uint64_t booked = 0;
    for (int round = 0; round < 2000; ++round) {
        const auto transfer = std::size_t(round) % next.size();
        next[transfer] = rate.book(piece, next[transfer]);
        booked += piece;
        const double seconds = std::chrono::duration<double>(next[transfer] - start).count();
        ASSERT_LE(double(booked), bytesPerSecond * (seconds + 0.05) + double(piece)) << round;
    }
    const double seconds = std::chrono::duration<double>(next.back() - start).count();
    EXPECT_NEAR(double(booked) / seconds, double(bytesPerSecond), bytesPerSecond * 0.05);
}

TEST(TransferRate, ACancelEndsTheWait) {
    TransferRate rate(1);
    const Clock::time_point start = Clock::now();
    rate.take(3600, [] { return true; });
    EXPECT_LT(Clock::now() - start, 1s);
}

} // namespace
