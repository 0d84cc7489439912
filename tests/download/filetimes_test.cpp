/*
 * Checks on real files in a temporary folder how SetFileTimes, SetFolderTimes and FixOrderStep
 * change timestamps. Each test makes its entries first and then reads the times back through
 * TimesOf, which asks stat for whole seconds. The refusal test needs the times read before the
 * calls, and the order test brackets the step with two clock readings.
 */
#include "download/filetimes.h"
#include "download/fixorder.h"

#include "model/picjoblist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct Times {
    int64_t access = 0;
    int64_t modification = 0;
};

Times TimesOf(const QString& path) {
    struct stat info {};
    // A failed stat gives zero for both times, so a missing entry can never compare equal to noon.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_atim.tv_sec, info.st_mtim.tv_sec};
}

class FileTimesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
    }

    void touch(const QString& name) const {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString folder;
};

// 2021-06-01 12:00:00 UTC.
constexpr int64_t noon = 1622548800;

TEST_F(FileTimesTest, setsAccessAndModificationTimes) {
    touch("a.jpg");
    SetFileTimes(folder + "a.jpg", noon);
    EXPECT_EQ(TimesOf(folder + "a.jpg").access, noon);
    EXPECT_EQ(TimesOf(folder + "a.jpg").modification, noon);

    ASSERT_TRUE(QDir().mkdir(folder + "sub"));
    SetFolderTimes(folder + "sub/", noon);
    EXPECT_EQ(TimesOf(folder + "sub").modification, noon);
}

TEST_F(FileTimesTest, changesNothingForBadTimesOrMissingEntries) {
    touch("a.jpg");
    ASSERT_TRUE(QDir().mkdir(folder + "sub"));
    const Times before = TimesOf(folder + "a.jpg");
    const Times folderBefore = TimesOf(folder + "sub");

    // Zero and negative times are refused. After them come missing entries, and each function
    // given the other kind of entry: a folder for SetFileTimes, a file for SetFolderTimes.
    SetFileTimes(folder + "a.jpg", 0);
    SetFileTimes(folder + "a.jpg", -60);
    SetFileTimes(folder + "missing.jpg", noon);
    SetFileTimes(folder + "sub", noon);
    SetFolderTimes(folder + "a.jpg", noon);
    SetFolderTimes(folder + "missing/", noon);

    EXPECT_EQ(TimesOf(folder + "a.jpg").modification, before.modification);
    EXPECT_EQ(TimesOf(folder + "sub").modification, folderBefore.modification);
    EXPECT_FALSE(QFile::exists(folder + "missing.jpg"));
    EXPECT_FALSE(QFile::exists(folder + "missing"));
}

TEST_F(FileTimesTest, orderStepMakesEachPictureOneMinuteOlder) {
    ST_PICJOBLIST jobs;
    jobs.folder = folder;
    for (const char* name : {"1.jpg", "2.jpg", "gone.jpg", "4.jpg"})
        jobs.append("u", name, "");
    for (const char* name : {"1.jpg", "2.jpg", "4.jpg"})
        touch(name);

    // The step takes its start time from the clock, so the first picture's time is only known to
    // lie between these two readings.
    const int64_t before = QDateTime::currentSecsSinceEpoch();
    FixOrderStep(jobs);
    const int64_t after = QDateTime::currentSecsSinceEpoch();

    const int64_t first = TimesOf(folder + "1.jpg").modification;
    EXPECT_GE(first, before);
    EXPECT_LE(first, after);
    EXPECT_EQ(TimesOf(folder + "1.jpg").access, first);
    EXPECT_EQ(TimesOf(folder + "2.jpg").modification, first - 60);
    // The step counts places in the job list, not files found: 4.jpg stands fourth and gets 3 * 60
    // = 180 seconds, though gone.jpg was never written.
    EXPECT_EQ(TimesOf(folder + "4.jpg").modification, first - 180);
    EXPECT_FALSE(QFile::exists(folder + "gone.jpg"));
}

} // namespace
