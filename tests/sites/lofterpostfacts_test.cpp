// What a post page tells of its post that the web archive's listing does not.
#include "sites/lofterpostfacts.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// The text goes in as it stands, under postData, data, postData, so a caller can also pass an
// object that breaks the surrounding JSON.
QString MobilePage(const char* postData) {
    return QStringLiteral("<html><script>window.__initialize_data__ = {\"postData\":{\"data\":"
                          "{\"postData\":%1}}};</script></html>")
        .arg(QString::fromUtf8(postData));
}

// A heat of -1 means that the page gives no count. Tags in one text are split at commas, trimmed
// and unescaped: "山水, 雨 ,&amp;" gives three tags, the last a bare ampersand. A leading # stays.
TEST(PostPageFacts, AreReadWhereverTheMobilePageKeepsThem) {
    struct Case {
        const char* name;
        const char* postData;
        int type;
        QStringList tags;
        int heat;
    } cases[] = {
        {"counts in the post",
         R"({"postView":{"type":2,"tagList":["水墨","#山"],)"
         R"("postCount":{"postHot":42}}})",
         2,
         {"水墨", "#山"},
         42},
        {"counts beside the post",
         R"({"postView":{"type":1,"tagList":["a"]},)"
         R"("postCount":{"postHot":7,"favoriteCount":3}})",
         1,
         {"a"},
         7},
        {"tags as one text",
         R"({"postView":{"type":2,"tag":"山水, 雨 ,&amp;"}})",
         2,
         {"山水", "雨", "&"},
         -1},
        {"tags as a list in a text",
         R"({"postView":{"type":2,"tagList":"[\"x\",\"y\"]"}})",
         2,
         {"x", "y"},
         -1},
        {"no tags, no counts", R"({"postView":{"type":2,"tagList":[]}})", 2, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PostFacts> facts = LofterPostPageFacts(MobilePage(c.postData));
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->postType, c.type);
        // An empty tagList still counts as known: the tags are present and empty, not missing.
        ASSERT_TRUE(facts->tags.has_value());
        EXPECT_EQ(*facts->tags, c.tags);
        EXPECT_EQ(facts->heat, c.heat);
    }
}

// A page that shows the post in HTML alone tells nothing: the album keeps "unknown".
TEST(PostPageFacts, AreNoneOnAPageWithoutThePostsData) {
    // The second page has a data block without a post view; the third opens one brace more than it
    // closes, so its block is not valid JSON.
    for (const QString& page :
         {QStringLiteral("<div class=\"content\"><a href=\"/view\">x</a><p>文</p></div>"),
          MobilePage("{}"), MobilePage("{\"postView\":{}"), QString()}) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_FALSE(LofterPostPageFacts(page).has_value());
    }
}

// The listing's word stands; the page fills only what it left unknown.
TEST(PostPageFacts, FillOnlyWhatTheListingLeftUnknown) {
    ST_PERLISTRECORD listed;
    listed.postType = 1;
    // The values are type, tags and heat. The type is already 1 and stays, while the unset tags
    // and heat are taken over.
    LearnPostFacts(listed, {2, QStringList{"a"}, 9});
    EXPECT_EQ(listed.postType, 1);
    EXPECT_EQ(listed.tags, QStringList{"a"});
    EXPECT_EQ(listed.heat, 9);

    // An empty list is a known answer, "no tags", and differs from tags never set. So "b" is
    // refused, and the heat of 9 is not replaced by 3.
    listed.tags = QStringList{};
    LearnPostFacts(listed, {2, QStringList{"b"}, 3});
    EXPECT_EQ(listed.tags, QStringList{});
    EXPECT_EQ(listed.heat, 9);
}

} // namespace
