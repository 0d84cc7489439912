#include "download/pathfit.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
    const char* label;
    QString stem;
    QString tail;
    QString expected;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.label;
}

class FitNameComponentTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitNameComponentTest, cutsTheStemAtACharacterBoundaryAndKeepsTheTail) {
    const QString fitted = FitNameComponent(GetParam().stem, GetParam().tail);
    EXPECT_EQ(fitted, GetParam().expected);
    EXPECT_LE(fitted.toUtf8().size(), NAME_MAX_BYTES);
}

const QString chinese = QStringLiteral("长");
const QString emoji = QStringLiteral("\U0001F600");

INSTANTIATE_TEST_SUITE_P(
    Cases, FitNameComponentTest,
    testing::Values(
        FitCase{"shortNameUnchanged", "cat", ".jpg", "cat.jpg"},
        FitCase{"asciiToTheByte", QString(300, u'a'), ".jpg", QString(251, u'a') + ".jpg"},
        FitCase{"folderNameWithoutTail", QString(300, u'a'), "", QString(255, u'a')},
        // Three bytes per character: 83 of them and ".jpg" are 253 bytes, 84 would be 256.
        FitCase{"chineseWholeCharacters", chinese.repeated(100), ".jpg",
                chinese.repeated(83) + ".jpg"},
        FitCase{"chineseExactlyAtTheLimit", chinese.repeated(85), "", chinese.repeated(85)},
        // Four bytes and two UTF-16 units per character: a pair is never split.
        FitCase{"surrogatePairsStayWhole", "a" + emoji.repeated(70), ".jpg",
                "a" + emoji.repeated(62) + ".jpg"},
        FitCase{"counterKeptWithTheExtension", chinese.repeated(100), "(12).png",
                chinese.repeated(82) + "(12).png"},
        FitCase{"nulNeverReachesTheSystem", QString("a") + QChar(0) + "b", ".jpg", "ab.jpg"}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.label; });

struct FolderFitCase {
    const char* label;
    QString folder;
    QString stem;
    QString tail;
    QString expected;
};

void PrintTo(const FolderFitCase& c, std::ostream* out) {
    *out << c.label;
}

// A folder path that leaves the name `room` bytes before the path reaches the system's limit.
QString FolderLeaving(qsizetype room) {
    return QString(PATH_MAX_BYTES - 1 - room - 1, u'f') + "/";
}

class FitNameInFolderTest : public testing::TestWithParam<FolderFitCase> {};

TEST_P(FitNameInFolderTest, cutsTheStemToTheRoomThePathLeaves) {
    EXPECT_EQ(FitNameInFolder(GetParam().folder, GetParam().stem, GetParam().tail),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitNameInFolderTest,
    testing::Values(
        FolderFitCase{"shortFolderCutsOnlyToTheNameLimit", "/save/", QString(300, u'a'), ".jpg",
                      QString(251, u'a') + ".jpg"},
        FolderFitCase{"nameEndsExactlyAtThePathLimit", FolderLeaving(9), "abcdefghijkl", ".jpg",
                      "abcde.jpg"},
        FolderFitCase{"counterKeptWhole", FolderLeaving(10), "abcdefghijkl", "(12).jpg",
                      "ab(12).jpg"},
        // 1360 characters of three bytes each: the folder leaves 13 bytes, not thousands.
        FolderFitCase{"folderCountsInBytes", "/" + chinese.repeated(1360) + "/",
                      chinese.repeated(10), ".jpg", chinese.repeated(3) + ".jpg"},
        // One byte left for the stem is no room for a character of three.
        FolderFitCase{"noCharacterFitsLeavesTheNameWhole", FolderLeaving(5), "图片1", ".jpg",
                      "图片1.jpg"},
        FolderFitCase{"nulNeverReachesTheSystem", FolderLeaving(6), QString("a") + QChar(0) + "bc",
                      ".jpg", "ab.jpg"}),
    [](const testing::TestParamInfo<FolderFitCase>& info) { return info.param.label; });

} // namespace
