/*
 * Checks LoadSettings and SaveSettings on real files: defaults on a first start, backup of a
 * damaged file, mending of download records out of range, and saving that leaves the old file
 * whole when it fails. Blocks are compared byte for byte through BlockBytes. The fixture's Load()
 * keeps the notice returned by LoadSettings, so tests check the data, the notice and the files
 * left in the folder together. Random but seeded bytes stand in for stored settings, which keeps
 * the runs repeatable.
 */
#include "settings/settingsfile.h"
#include "support/qstringprinter.h"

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

const QString backedUpNotice =
    QStringLiteral("设置文件 soft.dat 已损坏，原文件已保存为 soft.dat.bak，已恢复为默认设置。");
// Used when the backup fails: soft.dat must then stay as it is, because it is the only copy of the
// old settings.
const QString notBackedUpNotice = QStringLiteral(
    "设置文件 soft.dat 已损坏，且无法另存为 soft.dat.bak，已恢复为默认设置。原文件暂未改动，"
    "但程序下次保存设置时会覆盖它，如需保留请先移走。");
const QString unreadableNotice =
    QStringLiteral("无法读取设置文件 soft.dat（它不是文件，或没有读取权限），"
                   "本次使用默认设置，soft.dat 未被改动。");

// The changes are listed between a fixed opening and a full stop; several are joined by "；" in the
// order thread count, timeout, sizes.
QString LimitsNotice(const QString& changes) {
    return QStringLiteral("设置文件 soft.dat 中的下载参数超出范围，已改正：") + changes + u'。';
}

QByteArray BlockBytes(const ST_SOFTDATA& data) {
    return QByteArray(reinterpret_cast<const char*>(&data), sizeof data);
}

// Copies the bytes instead of casting the pointer, so alignment is no concern. The array must hold
// at least sizeof(ST_SOFTDATA) bytes.
ST_SOFTDATA Block(const QByteArray& bytes) {
    ST_SOFTDATA data;
    std::memcpy(&data, bytes.constData(), sizeof data);
    return data;
}

// The same size and seed give the same bytes, so a failure can be repeated.
QByteArray RandomBytes(qsizetype size, unsigned seed) {
    std::mt19937 generator(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(generator());
    return bytes;
}

// Any bytes, with download records inside the limits so that loading keeps them as they are.
QByteArray ValidRandomBlock(unsigned seed) {
    ST_SOFTDATA data = Block(RandomBytes(SOFTDATA_SIZE, seed));
    // A record is minimum size, maximum size, threads, timeout. Site 2 gets {20, 302, 3, 310};
    // site 3 gets {30, 0, 4, 460}, where the maximum of 0 does not count as smaller than the
    // minimum. The thread count stays within 1 to 15. If SITE_COUNT grows past 24, the timeout
    // passes 3600 and loading would change the block.
    for (int site = 0; site < SITE_COUNT; ++site)
        data.downParams[site] = {uint16_t(site * 10), uint16_t(site % 2 ? 0 : 300 + site),
                                 uint16_t(1 + site % 15), uint16_t(10 + site * 150)};
    return BlockBytes(data);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so tests that care
// check the size or existence too.
QByteArray FileBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsFileTest : public ::testing::Test {
  protected:
    QString Folder() const { return dir.path() + '/'; }
    QString FileName() const { return Folder() + "soft.dat"; }
    QString BackupName() const { return Folder() + "soft.dat.bak"; }

    // Opening with WriteOnly cuts an existing file to nothing first, so no old bytes remain behind
    // shorter new ones.
    void WriteFile(const QByteArray& bytes, const QString& fileName) const {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void WriteFile(const QByteArray& bytes) const { WriteFile(bytes, FileName()); }
    QByteArray ReadFile() const { return FileBytes(FileName()); }

    // Loads into a block that is not zero, so that every byte loading leaves shows.
    ST_SOFTDATA Load() {
        // Call this before reading notice: each call replaces the last one's text.
        ST_SOFTDATA data;
        std::memset(&data, 0xAB, sizeof data);
        notice = LoadSettings(data, Folder());
        return data;
    }

    QTemporaryDir dir;
    QString notice; // of the last Load()
};

// What a first start loads: the block every unusable file gives way to.
QByteArray FirstRunBlock() {
    QTemporaryDir fresh;
    ST_SOFTDATA data;
    (void)LoadSettings(data, fresh.path() + '/');
    return BlockBytes(data);
}

TEST_F(SettingsFileTest, FirstStartCreatesTheFileWithDefaults) {
    const ST_SOFTDATA data = Load();

    EXPECT_TRUE(notice.isEmpty());
    const QByteArray file = ReadFile();
    ASSERT_EQ(file.size(), 19808);
    // What was saved must be what the caller got, down to the last byte, so that the next start
    // loads the same settings.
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
    // Each name decays to a pointer to its first character, and a null there means that the text
    // is empty.
    for (const auto* text : {save.filePrefix, save.fileSuffix, save.replaceFrom, save.replaceTo,
                             save.albumPrefix, save.albumSuffix})
        EXPECT_EQ(text[0], u'\0');

    // A few sites start with settings of their own; the loop further down checks that a sample of
    // the others has no options set.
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

// What stands at a path before loading: nothing, a file or a folder.
enum class Entry { None, File, Folder };

struct StoredFileCase {
    const char* label;
    Entry settings;     // what "soft.dat" is
    qsizetype size;     // of its random bytes, when a file
    Entry backupBefore; // what "soft.dat.bak" is before loading
    bool rewritten;     // soft.dat then holds the loaded block
    bool backedUp;      // soft.dat.bak then holds soft.dat's old bytes
    QString notice;     // empty when there is nothing to tell
};

void PrintTo(const StoredFileCase& param, std::ostream* out) {
    *out << param.label;
}

class StoredFileTest : public SettingsFileTest,
                       public ::testing::WithParamInterface<StoredFileCase> {};

// A file that cannot be used gives what a first start gives; what it held is kept.
TEST_P(StoredFileTest, UnusableFileGivesFirstRunDefaultsAndIsKept) {
    const StoredFileCase param = GetParam();
    // The size doubles as the seed. For size 0 the array is empty, which also suits the cases
    // without a file.
    const QByteArray old = RandomBytes(param.size, unsigned(param.size));
    if (param.settings == Entry::File)
        WriteFile(old);
    if (param.settings == Entry::Folder) {
        ASSERT_TRUE(QDir(dir.path()).mkdir("soft.dat"));
        // The file inside makes the folder non-empty, so it cannot simply be replaced, and its
        // loss would be seen below.
        WriteFile("inside", FileName() + "/inside.txt");
    }
    if (param.backupBefore == Entry::File)
        WriteFile("an earlier backup", BackupName());
    if (param.backupBefore == Entry::Folder) {
        // A folder under the backup's name keeps soft.dat from being saved there.
        ASSERT_TRUE(QDir(dir.path()).mkdir("soft.dat.bak"));
    }

    const QByteArray loaded = BlockBytes(Load());

    // Load() starts from 0xAB bytes, so equality also shows that loading filled the whole block
    // and let none of the damaged content through.
    EXPECT_EQ(loaded, FirstRunBlock());
    EXPECT_EQ(notice, param.notice);
    if (param.rewritten) {
        EXPECT_EQ(ReadFile(), loaded);
    } else if (param.settings == Entry::File) {
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not the
        // bytes, which run to 50 MB in one case.
        EXPECT_TRUE(ReadFile() == old) << "soft.dat changed";
    } else if (param.settings == Entry::Folder) {
        EXPECT_EQ(FileBytes(FileName() + "/inside.txt"), "inside");
    }
    if (param.backedUp) {
        // In the case with an earlier backup this also shows that the newer damaged file replaced
        // it.
        EXPECT_TRUE(FileBytes(BackupName()) == old) << "soft.dat.bak is not the old soft.dat";
    } else if (param.backupBefore == Entry::Folder) {
        EXPECT_TRUE(QFileInfo(BackupName()).isDir());
    } else {
        EXPECT_FALSE(QFileInfo::exists(BackupName()));
    }
}

// An empty file counts as a first start: it gives no notice and no backup. Otherwise the size
// decides, and one byte more than 19808 is already damage. When the backup cannot be made,
// soft.dat is not rewritten, since that would destroy the only copy.
INSTANTIATE_TEST_SUITE_P(
    StoredFiles, StoredFileTest,
    ::testing::Values(
        StoredFileCase{"missing", Entry::None, 0, Entry::None, true, false, QString()},
        StoredFileCase{"empty", Entry::File, 0, Entry::None, true, false, QString()},
        StoredFileCase{"cutShortOverAnEarlierBackup", Entry::File, 200, Entry::File, true, true,
                       backedUpNotice},
        StoredFileCase{"oneByteLong", Entry::File, 19809, Entry::None, true, true, backedUpNotice},
        StoredFileCase{"fiftyMegabytes", Entry::File, 50 << 20, Entry::None, true, true,
                       backedUpNotice},
        StoredFileCase{"folder", Entry::Folder, 0, Entry::None, false, false, unreadableNotice},
        StoredFileCase{"backupImpossible", Entry::File, 200, Entry::Folder, false, false,
                       notBackedUpNotice}));

struct LimitCase {
    ST_DOWNPARAM stored;
    ST_DOWNPARAM loaded;
    const char* changes; // as the notice lists them; empty when nothing changed
};

// The record itself serves as the label, as in "min500_max100_threads5_timeout30".
void PrintTo(const LimitCase& param, std::ostream* out) {
    const ST_DOWNPARAM& down = param.stored;
    *out << "min" << down.minSizeK << "_max" << down.maxSizeK << "_threads" << down.threadCount
         << "_timeout" << down.timeoutSec;
}

class SettingsLimitTest : public SettingsFileTest,
                          public ::testing::WithParamInterface<LimitCase> {};

// A whole file keeps all it holds but download records out of their limits, which are told.
TEST_P(SettingsLimitTest, EverySiteIsBroughtIntoLimitsAndLofterIsTold) {
    const LimitCase limit = GetParam();
    ST_SOFTDATA stored = Block(ValidRandomBlock(3));
    // All sites get the same record, yet the notice lists the changes once, for LOFTER.
    for (ST_DOWNPARAM& down : stored.downParams)
        down = limit.stored;
    WriteFile(BlockBytes(stored));

    const ST_SOFTDATA data = Load();

    for (const ST_DOWNPARAM& down : data.downParams) {
        EXPECT_EQ(down.minSizeK, limit.loaded.minSizeK);
        EXPECT_EQ(down.maxSizeK, limit.loaded.maxSizeK);
        EXPECT_EQ(down.threadCount, limit.loaded.threadCount);
        EXPECT_EQ(down.timeoutSec, limit.loaded.timeoutSec);
    }
    // Skips the download records and compares the rest, which relies on downParams standing at the
    // start of the block.
    const qsizetype records = sizeof stored.downParams;
    EXPECT_EQ(BlockBytes(data).mid(records), BlockBytes(stored).mid(records));
    const QString changes = QString::fromUtf8(limit.changes);
    EXPECT_EQ(notice, changes.isEmpty() ? QString() : LimitsNotice(changes));
    // The corrected block is already on disk after loading, so the next start has nothing left to
    // report.
    EXPECT_EQ(ReadFile(), BlockBytes(data));
    EXPECT_FALSE(QFileInfo::exists(BackupName()));
}

// The cases stand on both sides of each limit. A value out of range becomes the default, not the
// nearest limit: 16 threads give 5, and 3601 seconds give 30. A minimum above the maximum is
// swapped with it, as 500 and 100 become 100 and 500, but a maximum of 0 is left alone. Equal
// sizes stay, and 0xFFFF is the largest number a field can hold.
INSTANTIATE_TEST_SUITE_P(
    SettingsLimits, SettingsLimitTest,
    ::testing::Values(
        LimitCase{{0, 0, 0, 0},
                  {0, 0, 5, 30},
                  "线程数 0 → 5（应为 1~15）；超时 0 秒 → 30 秒（应为 10~3600 秒）"},
        LimitCase{{0, 0, 16, 10}, {0, 0, 5, 10}, "线程数 16 → 5（应为 1~15）"},
        LimitCase{{0, 0, 1, 9}, {0, 0, 1, 30}, "超时 9 秒 → 30 秒（应为 10~3600 秒）"},
        LimitCase{{0, 0, 15, 3600}, {0, 0, 15, 3600}, ""},
        LimitCase{{0, 0, 15, 3601}, {0, 0, 15, 30}, "超时 3601 秒 → 30 秒（应为 10~3600 秒）"},
        LimitCase{
            {500, 100, 5, 30}, {100, 500, 5, 30}, "图片最小值 500K 大于最大值 100K，两者已互换"},
        LimitCase{{500, 0, 5, 30}, {500, 0, 5, 30}, ""},
        LimitCase{{100, 100, 5, 30}, {100, 100, 5, 30}, ""},
        LimitCase{{0xFFFF, 1, 0xFFFF, 0xFFFF},
                  {1, 0xFFFF, 5, 30},
                  "线程数 65535 → 5（应为 1~15）；超时 65535 秒 → 30 秒（应为 10~3600 "
                  "秒）；图片最小值 65535K 大于最大值 1K，两者已互换"}));

// Only LOFTER's record is in use: the other sites' records are mended without a word.
TEST_F(SettingsFileTest, RandomBytesOfTheRightSizeAreKeptButTheirAbsurdRecords) {
    ST_SOFTDATA stored = Block(RandomBytes(SOFTDATA_SIZE, 5));
    // Every site gets a bad record first; LOFTER's then differs from the rest, so its numbers in
    // the notice cannot come from another site.
    for (ST_DOWNPARAM& down : stored.downParams)
        down = {7, 3, 0, 0};
    stored.downParams[SITE_LOFTER] = {900, 300, 40, 36000};
    WriteFile(BlockBytes(stored));

    const ST_SOFTDATA data = Load();

    ST_SOFTDATA expected = stored;
    // The same repair as LOFTER's: 7 and 3 change places, and the zeros become the defaults of 5
    // threads and 30 seconds.
    for (ST_DOWNPARAM& down : expected.downParams)
        down = {3, 7, 5, 30};
    expected.downParams[SITE_LOFTER] = {300, 900, 5, 30};
    EXPECT_EQ(BlockBytes(data), BlockBytes(expected));
    EXPECT_EQ(notice, LimitsNotice(QStringLiteral(
                          "线程数 40 → 5（应为 1~15）；超时 36000 秒 → 30 秒（应为 10~3600 "
                          "秒）；图片最小值 900K 大于最大值 300K，两者已互换")));
    EXPECT_EQ(ReadFile(), BlockBytes(expected));
    EXPECT_FALSE(QFileInfo::exists(BackupName()));
}

TEST_F(SettingsFileTest, RecordsWithinLimitsRoundTripByteForByte) {
    const QByteArray stored = ValidRandomBlock(7);
    WriteFile(stored);

    // The block is random outside the download records, so this also shows that loading does not
    // judge or clean the other fields.
    const ST_SOFTDATA data = Load();

    EXPECT_EQ(BlockBytes(data), stored);
    EXPECT_EQ(ReadFile(), stored);
    EXPECT_TRUE(notice.isEmpty());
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
    // The old content differs from the zeroed block being saved, so even a partial overwrite would
    // show.
    const QByteArray old = ValidRandomBlock(19);
    WriteFile(old);
    ST_SOFTDATA changed{};

    rlimit normal{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit small = normal;
    // 1000 bytes is far below the 19808 of a block, so the write stops part-way. Lowering just the
    // soft limit lets the test raise it again without special rights.
    small.rlim_cur = 1000;
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead, so this has to come before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool savedOk = SaveSettings(changed, Folder());
    // The limit holds for the whole process, so it is put back before any check can write output
    // or end the test, and before the signal gets its old handler again.
    setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(savedOk);
    EXPECT_EQ(ReadFile(), old);
    // The listing shows that the failed save left no partial file beside soft.dat.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"soft.dat"});
}

// Covers two ways to fail: a folder already has the file's name, and the folder to save into does
// not exist. The first must also leave that folder in place.
TEST_F(SettingsFileTest, SaveThatCannotReplaceTheFileReportsFailure) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("soft.dat"));
    EXPECT_FALSE(SaveSettings(ST_SOFTDATA{}, Folder()));
    EXPECT_TRUE(QFileInfo(FileName()).isDir());
    EXPECT_FALSE(SaveSettings(ST_SOFTDATA{}, Folder() + "missing/"));
}

} // namespace
