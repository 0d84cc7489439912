#include "net/bodymarkers.h"

#include <gtest/gtest.h>

namespace {

struct MarkerCase {
    const char* name;
    QByteArray searched; // body before this read, already trimmed
    QByteArray read;     // bytes of this read
    QByteArray expected;
    bool stopped;
};

class TrimByMarkersTest : public testing::TestWithParam<MarkerCase> {};

// As a body grows read by read: markers are found even when a read splits them.
TEST_P(TrimByMarkersTest, TrimsTheGrowingBody) {
    QByteArray body = GetParam().searched + GetParam().read;
    EXPECT_EQ(TrimByMarkers(body, "<SKIP>", "<END>", GetParam().searched.size()),
              GetParam().stopped);
    EXPECT_EQ(body, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, TrimByMarkersTest,
    testing::Values(MarkerCase{"NoMarker", "abc", "def", "abcdef", false},
                    MarkerCase{"SkipEveryOccurrence", "", "1<SKIP>2<SKIP>3<SKIP>keep", "keep",
                               false},
                    MarkerCase{"SkipSplitByReads", "old<SK", "IP>new", "new", false},
                    MarkerCase{"StopSplitByReads", "keep<E", "ND>rest", "keep", true},
                    MarkerCase{"SkipThenStopInOneRead", "x", "<SKIP>keep<END>y", "keep", true},
                    MarkerCase{"SkipsComeBeforeStop", "", "a<END>b<SKIP>c", "c", false}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.name; });

} // namespace
