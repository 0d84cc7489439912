#include "helppage.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A build tree keeps the page beside the program; an installed program finds it in
// share/skylark/ beside its bin/, wherever the tree was unpacked.
TEST(HelpPage, IsFoundBesideTheProgramOrBesideItsBinFolder) {
    EXPECT_EQ(HelpPagePath(QStringLiteral(SKYLARK_APP_DIR)),
              QStringLiteral(SKYLARK_APP_DIR "/help.html"));

    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/bin"));
    EXPECT_TRUE(HelpPagePath(root.filePath("usr/bin")).isEmpty());
    ASSERT_TRUE(QDir(root.path()).mkpath("usr/share/skylark"));
    ASSERT_TRUE(QFile(root.filePath("usr/share/skylark/help.html")).open(QIODevice::WriteOnly));
    EXPECT_EQ(HelpPagePath(root.filePath("usr/bin")), root.filePath("usr/share/skylark/help.html"));
}

} // namespace
