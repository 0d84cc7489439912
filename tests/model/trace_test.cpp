/*
 * Runs Trace with its environment switch unset, 0, yes and 1, and compares what reaches stderr
 * each time.
 */
#include "model/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string TraceWith(const char* flag) {
    // setenv needs a real string, so null stands for the variable being absent.
    if (flag)
        setenv("SKYLARK_TRACE", flag, 1);
    else
        unsetenv("SKYLARK_TRACE");
    testing::internal::CaptureStderr();
    Trace("Close Handle:%d", 3);
    Trace("OK\n");
    const std::string written = testing::internal::GetCapturedStderr();
    unsetenv("SKYLARK_TRACE");
    return written;
}

TEST(Trace, writesOneLineEachOnlyWhenAskedFor) {
    EXPECT_EQ(TraceWith(nullptr), "");
    EXPECT_EQ(TraceWith("0"), "");
    EXPECT_EQ(TraceWith("yes"), "");
    EXPECT_EQ(TraceWith("1"), "Close Handle:3\nOK\n");
}

} // namespace
