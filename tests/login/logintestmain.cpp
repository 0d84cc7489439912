#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The browser needs a QApplication; listing the tests (CTest's discovery) must not, as it runs
// without a display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // The browser engine goes on writing into a profile folder for a moment after its dialog
    // has gone; it stops with the application. The tests' folders live in this one, which goes
    // after that; so does the file the engine leaves where profiles live by default.
    const QTemporaryDir testFolders;
    qputenv("TMPDIR", QFile::encodeName(testFolders.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(testFolders.path()));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
