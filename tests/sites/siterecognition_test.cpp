/*
 * Checks by tables of addresses how a typed address is matched to a site and how a missing web
 * scheme is filled in. Each RecognitionCase runs as a test of its own through the parameterised
 * suite, while the scheme cases share one loop and name the failing address in the message.
 */
#include "sites/siterecognition.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// currentSite is the site chosen before the address is read. It comes back unchanged when no
// domain matches, as 7 does for example.org, while text that is no address gives -1.
struct RecognitionCase {
    const char* address;
    int currentSite;
    int expectedSite;
    int expectedSubKind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecognitionCase. Without it a failure would show the struct's raw bytes.
void PrintTo(const RecognitionCase& c, std::ostream* out) {
    *out << c.address;
}

class SiteRecognition : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(SiteRecognition, PicksTheFirstMatchingDomain) {
    const RecognitionCase& c = GetParam();
    const SiteGuess guess = RecognizeSite(QString::fromUtf8(c.address), c.currentSite);
    EXPECT_EQ(guess.siteIndex, c.expectedSite) << c.address;
    EXPECT_EQ(guess.subKindIndex, c.expectedSubKind) << c.address;
}

// Where a domain matches, currentSite differs from the expected site, so handing the old choice
// back cannot pass.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SiteRecognition,
    ::testing::Values(
        RecognitionCase{"http://someone.lofter.com/", 3, 19, -1},
        RecognitionCase{"https://someone.lofter.com/post/1d2_3", 3, 19, -1},
        RecognitionCase{"http://user.qzone.qq.com/12345", 19, 0, -1},
        RecognitionCase{"http://t.qq.com/someone", 19, 0, 2},
        RecognitionCase{"http://qun.qq.com/album", 19, 0, 1},
        // The QQ domain needs its "/": a longer host is no match.
        RecognitionCase{"http://qq.com.example.org", 19, 19, -1},
        RecognitionCase{"http://item.taobao.com/x", 19, 11, -1},
        RecognitionCase{"http://example.org/", 7, 7, -1},
        // A fragment at position 0 does not count.
        RecognitionCase{"lofter.com http://example.org/", 7, 7, -1},
        // Not an address at all: nothing to do, and the scheme test is case-sensitive.
        RecognitionCase{"someone.lofter.com", 7, -1, -1},
        RecognitionCase{"HTTP://someone.lofter.com", 7, -1, -1}));

TEST(SiteNames, OneNamePerSiteIndexUpToLofter) {
    const QStringList names = SiteNames();
    // Asserted, not just expected, because at(19) below needs 20 names. Index 19 is also what the
    // LOFTER addresses above must give.
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.at(19), QStringLiteral("LOFTER"));
}

} // namespace

namespace {

// An address that already has a scheme stays as typed, even in capitals, and so does text without
// a dot, such as "someone".
TEST(WithWebScheme, PutsHttpsBeforeAnAddressThatNamesAHost) {
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"someone.lofter.com", "https://someone.lofter.com"},
        {"someone.lofter.com/post/1a_2", "https://someone.lofter.com/post/1a_2"},
        {"127.0.0.1:8080/demo/", "https://127.0.0.1:8080/demo/"},
        {"http://someone.lofter.com/", "http://someone.lofter.com/"},
        {"HTTP://someone.lofter.com/", "HTTP://someone.lofter.com/"},
        {"ftp://someone.lofter.com/", "ftp://someone.lofter.com/"},
        {"someone", "someone"},
        {"樱花 与 猫", "樱花 与 猫"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithWebScheme(QString::fromUtf8(c.typed)), QString::fromUtf8(c.read)) << c.typed;
}

} // namespace
