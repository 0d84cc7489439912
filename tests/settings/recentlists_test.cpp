/*
 * Checks the lists of recent addresses and folders kept inside ST_SOFTDATA. AddRecent changes a
 * block and tells whether it did, and RecentEntries reads a list back, newest first. Refused texts
 * are checked by comparing the whole block with a copy taken before the call.
 */
#include "settings/recentlists.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compares raw bytes, so a change in either list or in an unrelated field is noticed.
bool SameBlock(const ST_SOFTDATA& a, const ST_SOFTDATA& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(AddRecent, SixthTextPushesTheOldestOut) {
    ST_SOFTDATA data{};
    for (const char* url :
         {"http://a/", "http://b/", "http://c/", "http://d/", "http://e/", "http://f/"})
        EXPECT_TRUE(AddRecent(data, QString::fromLatin1(url), RECENT_URLS));

    EXPECT_EQ(RecentEntries(data, RECENT_URLS),
              QStringList({"http://f/", "http://e/", "http://d/", "http://c/", "http://b/"}));
    EXPECT_TRUE(RecentEntries(data, RECENT_PATHS).isEmpty());
}

TEST(AddRecent, TextAlreadyListedInOtherCaseChangesNothing) {
    ST_SOFTDATA data{};
    AddRecent(data, QStringLiteral("/home/user/图片/Lofter/"), RECENT_PATHS);
    AddRecent(data, QStringLiteral("/tmp/"), RECENT_PATHS);
    // The text added again below is the older of the two entries, so moving it to the front would
    // also change the block.
    const ST_SOFTDATA before = data;

    EXPECT_FALSE(AddRecent(data, QStringLiteral("/HOME/USER/图片/lofter/"), RECENT_PATHS));
    EXPECT_TRUE(SameBlock(data, before));
}

struct AcceptCase {
    const char* what;
    QString text;
    int list;
    bool added;
};

// Names the case in test names and failure messages.
void PrintTo(const AcceptCase& param, std::ostream* out) {
    *out << param.what;
}

class AddRecentAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AddRecentAcceptTest, AddsOnlyTextsThatFitAKnownList) {
    const AcceptCase param = GetParam();
    ST_SOFTDATA data{};
    // A first entry makes the list non-empty, so a refused text that still shifted the entries
    // would be caught.
    AddRecent(data, QStringLiteral("first"), RECENT_PATHS);
    const ST_SOFTDATA before = data;

    EXPECT_EQ(AddRecent(data, param.text, param.list), param.added);
    if (param.added)
        EXPECT_EQ(RecentEntries(data, param.list).first(), param.text);
    else
        EXPECT_TRUE(SameBlock(data, before));
}

// The length limit counts UTF-16 units, not bytes: 399 are accepted though they take 1197 bytes in
// UTF-8, and 400 are refused.
INSTANTIATE_TEST_SUITE_P(
    RecentCases, AddRecentAcceptTest,
    ::testing::Values(AcceptCase{"longest", QString(399, u'路'), RECENT_PATHS, true},
                      AcceptCase{"tooLong", QString(400, u'a'), RECENT_PATHS, false},
                      AcceptCase{"empty", QString(), RECENT_PATHS, false},
                      AcceptCase{"listTwo", QStringLiteral("x"), 2, false},
                      AcceptCase{"negativeList", QStringLiteral("x"), -1, false}));

TEST(RecentEntries, SkipsEmptyEntriesAndKeepsOrder) {
    ST_SOFTDATA data{};
    // The slots are filled directly because AddRecent puts new entries at the front; this leaves
    // gaps at 0, 2 and 3.
    SetFieldText(data.recentUrls[1], QStringLiteral("http://one/"));
    SetFieldText(data.recentUrls[4], QStringLiteral("http://four/"));

    EXPECT_EQ(RecentEntries(data, RECENT_URLS), QStringList({"http://one/", "http://four/"}));
    EXPECT_TRUE(RecentEntries(data, 5).isEmpty());
}

} // namespace
