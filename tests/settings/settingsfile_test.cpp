#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <random>

namespace {

QByteArray BlockBytes(const ST_SOFTDATA& data) {
    return QByteArray(reinterpret_cast<const char*>(&data), sizeof data);
}

QByteArray RandomBytes(qsizetype size, unsigned seed) {
    std::mt19937 generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(generator());
    return bytes;
}

// Any bytes, with download parameters inside the limits so that loading keeps them as they are.
QByteArray ValidRandomBlock(unsigned seed) {
    QByteArray bytes = RandomBytes(SOFTDATA_SIZE, seed);
    ST_SOFTDATA data;
    std::memcpy(&data, bytes.constData(), sizeof data);
    for (int site = 0; site < SITE_COUNT; ++site) {
        data.downParams[site].threadCount = uint16_t(1 + site % 15);
        data.downParams[site].timeoutSec = uint16_t(10 + site);
    }
    return BlockBytes(data);
}

class SettingsFileTest : public ::testing::Test {
  protected:
    QString Folder() const { return dir.path() + '/'; }
    QString FileName() const { return Folder() + "soft.dat"; }

    void WriteFile(const QByteArray& bytes) const {
        QFile file(FileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray ReadFile() const {
        QFile file(FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ST_SOFTDATA Load() const {
        ST_SOFTDATA data;
        std::memset(&data, 0xAB, sizeof data);
        LoadSettings(data, Folder());
        return data;
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFileTest, FirstStartCreatesTheFileWithDefaults) {
    const ST_SOFTDATA data = Load();

    const QByteArray file = ReadFile();
    ASSERT_EQ(file.size(), 19808);
    EXPECT_EQ(file, BlockBytes(data));

    const ST_DOWNPARAM& down = data.downParams[SITE_LOFTER];
    EXPECT_EQ(down.threadCount, 5);
    EXPECT_EQ(down.timeoutSec, 30);
    EXPECT_EQ(down.minSizeK, 0);
    EXPECT_EQ(down.maxSizeK, 0);
    const ST_SAVEPARAM& save = data.saveParams[SITE_LOFTER];
    EXPECT_EQ(save.options, OPT_ORIGINALPIC);
    EXPECT_EQ(save.nameBase, 0);
    EXPECT_EQ(save.albumFolderMode, 0);
    for (const auto* text : {save.filePrefix, save.fileSuffix, save.replaceFrom, save.replaceTo,
                             save.albumPrefix, save.albumSuffix})
        EXPECT_EQ(text[0], u'\0');

    EXPECT_EQ(data.saveParams[7].options, 0x82);
    EXPECT_EQ(data.saveParams[8].nameBase, 1);
    EXPECT_EQ(data.saveParams[11].options, OPT_FIXORDER);
    EXPECT_EQ(data.saveParams[16].options, OPT_FIXORDER);
    EXPECT_EQ(FieldText(data.saveParams[17].filePrefix), QStringLiteral("?2) "));
    for (int site : {0, 6, 9, 10, 12, 15, 18, 20, 23})
        EXPECT_EQ(data.saveParams[site].options, 0) << "site " << site;
    for (const ST_DOWNPARAM& each : data.downParams) {
        EXPECT_EQ(each.threadCount, 5);
        EXPECT_EQ(each.timeoutSec, 30);
    }
    EXPECT_EQ(data.recentUrls[0][0], u'\0');
    EXPECT_EQ(data.recentPaths[0][0], u'\0');
}

struct LimitCase {
    uint16_t storedThreads;
    uint16_t storedTimeout;
    uint16_t threads;
    uint16_t timeout;
};

// Names the case in test names and failure messages.
void PrintTo(const LimitCase& param, std::ostream* out) {
    *out << "threads" << param.storedThreads << "_timeout" << param.storedTimeout;
}

class SettingsLimitTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SettingsLimitTest, EverySiteIsBroughtIntoLimits) {
    const LimitCase limit = GetParam();
    ST_SOFTDATA stored{};
    for (ST_DOWNPARAM& down : stored.downParams) {
        down.threadCount = limit.storedThreads;
        down.timeoutSec = limit.storedTimeout;
    }
    WriteFile(BlockBytes(stored));

    const ST_SOFTDATA data = Load();
    for (const ST_DOWNPARAM& down : data.downParams) {
        EXPECT_EQ(down.threadCount, limit.threads);
        EXPECT_EQ(down.timeoutSec, limit.timeout);
    }
    EXPECT_EQ(ReadFile(), BlockBytes(data));
}

INSTANTIATE_TEST_SUITE_P(SettingsLimits, SettingsLimitTest,
                         ::testing::Values(LimitCase{0, 9, 5, 30}, LimitCase{16, 10, 5, 10},
                                           LimitCase{1, 0, 1, 30}, LimitCase{15, 11, 15, 11},
                                           LimitCase{0xFFFF, 0xFFFF, 5, 0xFFFF}));

TEST_F(SettingsFileTest, ExistingFileNeverGetsFirstRunDefaults) {
    for (qsizetype size : {0, 100, 19808}) {
        WriteFile(QByteArray(size, '\0'));
        const ST_SOFTDATA data = Load();
        EXPECT_EQ(data.saveParams[7].options, 0) << size;
        EXPECT_EQ(data.saveParams[8].nameBase, 0) << size;
        EXPECT_EQ(data.saveParams[11].options, 0) << size;
        EXPECT_EQ(data.saveParams[16].options, 0) << size;
        EXPECT_EQ(data.saveParams[17].filePrefix[0], u'\0') << size;
        EXPECT_EQ(data.saveParams[SITE_LOFTER].options, 0) << size;
        EXPECT_EQ(data.downParams[SITE_LOFTER].threadCount, 5) << size;
        EXPECT_EQ(ReadFile().size(), 19808) << size;
    }
}

TEST_F(SettingsFileTest, RecordsWithinLimitsRoundTripByteForByte) {
    const QByteArray stored = ValidRandomBlock(7);
    WriteFile(stored);

    const ST_SOFTDATA data = Load();

    EXPECT_EQ(BlockBytes(data), stored);
    EXPECT_EQ(ReadFile(), stored);
}

TEST_F(SettingsFileTest, ShortFileReadsTheRestAsZeros) {
    const QByteArray stored = ValidRandomBlock(11);
    WriteFile(stored.left(200));

    const ST_SOFTDATA data = Load();

    const QByteArray loaded = BlockBytes(data);
    EXPECT_EQ(loaded.left(200), stored.left(200));
    EXPECT_EQ(data.downParams[3].threadCount, 4);
    EXPECT_EQ(data.saveParams[1].options, 0);
    EXPECT_EQ(data.saveParams[7].options, 0);
    EXPECT_EQ(data.recentPaths[4][399], u'\0');
    EXPECT_EQ(ReadFile(), loaded);
}

TEST_F(SettingsFileTest, LongFileUsesItsFirstBlockAndIsSavedAtBlockSize) {
    const QByteArray stored = ValidRandomBlock(13);
    WriteFile(stored + RandomBytes(5000, 17));

    const ST_SOFTDATA data = Load();

    EXPECT_EQ(BlockBytes(data), stored);
    EXPECT_EQ(ReadFile(), stored);
}

TEST_F(SettingsFileTest, GarbageOfAnySizeLoadsWithinLimits) {
    for (qsizetype size : {1, 7, 4999, 19808, 40000}) {
        WriteFile(RandomBytes(size, unsigned(size)));
        const ST_SOFTDATA data = Load();
        for (const ST_DOWNPARAM& down : data.downParams) {
            EXPECT_GE(down.threadCount, 1) << size;
            EXPECT_LE(down.threadCount, 15) << size;
            EXPECT_GE(down.timeoutSec, 10) << size;
        }
        EXPECT_LE(FieldText(data.saveParams[23].albumSuffix).size(), 40) << size;
        EXPECT_LE(FieldText(data.recentPaths[4]).size(), 400) << size;
        EXPECT_EQ(ReadFile(), BlockBytes(data)) << size;
    }
}

TEST_F(SettingsFileTest, UnreadableFileGivesFirstRunDefaults) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("soft.dat"));

    const ST_SOFTDATA data = Load();

    EXPECT_EQ(data.saveParams[SITE_LOFTER].options, OPT_ORIGINALPIC);
    EXPECT_EQ(data.saveParams[8].nameBase, 1);
    EXPECT_EQ(data.downParams[SITE_LOFTER].threadCount, 5);
    EXPECT_TRUE(QFileInfo(FileName()).isDir());
}

TEST_F(SettingsFileTest, SaveWritesTheBlockAndReportsSuccess) {
    ST_SOFTDATA data{};
    data.downParams[SITE_LOFTER].threadCount = 9;
    SetFieldText(data.recentUrls[0], QStringLiteral("http://a.lofter.com/"));

    ASSERT_TRUE(SaveSettings(data, Folder()));
    EXPECT_EQ(ReadFile(), BlockBytes(data));
}

// A write that stops part-way (a full disk) must not touch the file already there.
TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileWhole) {
    const QByteArray old = ValidRandomBlock(19);
    WriteFile(old);
    ST_SOFTDATA changed{};

    rlimit normal{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit small = normal;
    small.rlim_cur = 1000;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool savedOk = SaveSettings(changed, Folder());
    setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(savedOk);
    EXPECT_EQ(ReadFile(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"soft.dat"});
}

TEST_F(SettingsFileTest, SaveThatCannotReplaceTheFileReportsFailure) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("soft.dat"));
    EXPECT_FALSE(SaveSettings(ST_SOFTDATA{}, Folder()));
    EXPECT_TRUE(QFileInfo(FileName()).isDir());
    EXPECT_FALSE(SaveSettings(ST_SOFTDATA{}, Folder() + "missing/"));
}

} // namespace
