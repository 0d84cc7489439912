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

} // namespace
