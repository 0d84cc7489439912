#include "skylarkapp.h"

#include <gtest/gtest.h>

// The window tests need a QApplication; listing the tests (CTest's discovery) must not, as it
// runs without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    CSkylarkApp app(argc, argv);
    return RUN_ALL_TESTS();
}
