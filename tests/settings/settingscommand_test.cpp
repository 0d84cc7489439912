#include "settings/softdata.h"
#include "support/runcli.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SettingsCommandTest : public ::testing::Test {
  protected:
    // The command's standard output, one entry per line.
    QStringList Run() const {
        const CliRun run = RunCli({QStringLiteral("settings")}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    }

    QFile SettingsFile() const { return QFile(dir.filePath("soft.dat")); }

    QTemporaryDir dir;
};

TEST_F(SettingsCommandTest, FirstRunCreatesTheFileAndPrintsDefaults) {
    const QStringList lines = Run();

    EXPECT_EQ(SettingsFile().size(), 19808);
    const QStringList expected = {
        "threadCount: 5",   "timeoutSec: 30",       "minSizeK: 0",        "maxSizeK: 0",
        "options: 0x0200",  "nameBase: 0",          "albumFolderMode: 0", "filePrefix: ",
        "fileSuffix: ",     "replaceFrom: ",        "replaceTo: ",        "albumPrefix: ",
        "albumSuffix: ",    "pageIntervalMs: 3000", "recentUrls[0]: ",    "recentUrls[1]: ",
        "recentUrls[2]: ",  "recentUrls[3]: ",      "recentUrls[4]: ",    "recentPaths[0]: ",
        "recentPaths[1]: ", "recentPaths[2]: ",     "recentPaths[3]: ",   "recentPaths[4]: "};
    EXPECT_EQ(lines, expected);
}

TEST_F(SettingsCommandTest, EditedFileLoadsWithinLimitsAndPrintsItsTexts) {
    ST_SOFTDATA data{};
    data.downParams[SITE_LOFTER].threadCount = 0;
    data.downParams[SITE_LOFTER].timeoutSec = 45;
    data.saveParams[SITE_LOFTER].options = OPT_FIXFORMAT | OPT_SKIPDOWNLOADED;
    SetFieldText(data.saveParams[SITE_LOFTER].filePrefix, QStringLiteral("云雀_"));
    SetFieldText(data.recentPaths[1], QStringLiteral("/home/用户/图片/"));
    {
        QFile file = SettingsFile();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(&data), sizeof data);
    }

    const QStringList lines = Run();

    EXPECT_TRUE(lines.contains("threadCount: 5"));
    EXPECT_TRUE(lines.contains("timeoutSec: 45"));
    EXPECT_TRUE(lines.contains("options: 0x0041"));
    EXPECT_TRUE(lines.contains(QStringLiteral("filePrefix: 云雀_")));
    EXPECT_TRUE(lines.contains(QStringLiteral("recentPaths[1]: /home/用户/图片/")));
    QFile file = SettingsFile();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ST_SOFTDATA saved;
    ASSERT_EQ(file.read(reinterpret_cast<char*>(&saved), sizeof saved), qint64(sizeof saved));
    EXPECT_EQ(saved.downParams[SITE_LOFTER].threadCount, 5);
}

} // namespace
