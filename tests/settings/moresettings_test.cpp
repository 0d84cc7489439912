/*
 * Checks that LoadMoreSettings and SaveMoreSettings agree with each other and that missing or
 * unusable values fall back to defaults. Each test works in its own temporary folder, passed with
 * a final slash.
 */
#include "settings/moresettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Folder(const QTemporaryDir& dir) {
    return dir.path() + u'/';
}

TEST(MoreSettings, AMissingFileGivesTheDefaultsAndSavedValuesComeBack) {
    QTemporaryDir dir;
    const ST_MORESETTINGS defaults = LoadMoreSettings(Folder(dir));
    EXPECT_EQ(defaults.pageIntervalMs, 3000);
    EXPECT_EQ(defaults.lowSpeedBytesPerSec, 1024);
    EXPECT_EQ(defaults.lowSpeedSec, 30);

    EXPECT_FALSE(defaults.oneAlbumAtATime);
    EXPECT_TRUE(defaults.pauseAfterRead);
    EXPECT_EQ(defaults.limitRateKBps, 0);
    EXPECT_FALSE(defaults.makeBook);

    // Each field differs from its default, so one that saving or loading forgets shows up below.
    // The zeros are real values here: 0 is within range for the page interval and the low speed
    // limit.
    ST_MORESETTINGS edited{.pageIntervalMs = 0, .lowSpeedBytesPerSec = 0, .lowSpeedSec = 5};
    edited.oneAlbumAtATime = true;
    edited.pauseAfterRead = false;
    edited.limitRateKBps = 2000;
    edited.makeBook = true;
    ASSERT_TRUE(SaveMoreSettings(edited, Folder(dir)));
    const ST_MORESETTINGS read = LoadMoreSettings(Folder(dir));
    EXPECT_EQ(read.pageIntervalMs, 0);
    EXPECT_EQ(read.lowSpeedBytesPerSec, 0);
    EXPECT_EQ(read.lowSpeedSec, 5);
    EXPECT_TRUE(read.oneAlbumAtATime);
    EXPECT_FALSE(read.pauseAfterRead);
    EXPECT_EQ(read.limitRateKBps, 2000);
    EXPECT_TRUE(read.makeBook);
}

// A value a hand or a damaged file put out of range is the default again, not a broken run.
TEST(MoreSettings, ValuesOutOfRangeGiveTheDefaults) {
    QTemporaryDir dir;
    QFile file(dir.filePath("skylark.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Covers negative numbers, text that is no number, and a flag that is neither 0 nor 1. A
    // lowSpeedSec of 0 is refused, unlike a 0 for lowSpeedBytesPerSec.
    file.write("[download]\npageIntervalMs=-4\nlowSpeedBytesPerSec=abc\nlowSpeedSec=0\n"
               "pauseAfterRead=2\nlimitRateKBps=-1\n");
    // Closing flushes the text; without it the loader could find an empty file.
    file.close();
    const ST_MORESETTINGS read = LoadMoreSettings(Folder(dir));
    EXPECT_TRUE(read.pauseAfterRead);
    EXPECT_EQ(read.limitRateKBps, 0);
    EXPECT_EQ(read.pageIntervalMs, 3000);
    EXPECT_EQ(read.lowSpeedBytesPerSec, 1024);
    EXPECT_EQ(read.lowSpeedSec, 30);
}

} // namespace
