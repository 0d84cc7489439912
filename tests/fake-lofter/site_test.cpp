#include "generate.h"
#include "site.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace fakelofter;

TEST(SiteDescription, DemoExampleParses) {
    std::string error;
    const auto site = LoadSite(FAKE_LOFTER_DEMO, error);
    ASSERT_TRUE(site) << error;
    ASSERT_EQ(site->blogs.size(), 2u);
    const Blog& demo = site->blogs[0];
    EXPECT_EQ(demo.id, "100001");
    EXPECT_TRUE(demo.requireReferer);
    ASSERT_EQ(demo.posts.size(), 4u);
    EXPECT_EQ(demo.posts[1].pictures[0].ext, "jpg");
    EXPECT_EQ(FormatOf(demo.posts[1].pictures[0]), PictureFormat::Png);
    EXPECT_EQ(FormatOf(demo.posts[1].pictures[1]), PictureFormat::Gif);
    EXPECT_EQ(demo.posts[2].noticeLinkTitle, "雨天的散步");
    EXPECT_EQ(demo.posts[2].pictures[1].status, 404);
    const Blog& secret = site->blogs[1];
    EXPECT_EQ(secret.cookie, "LOFTER_SESS=fake-session-100002");
    // Given without them, a post gets a permalink and a time of its own.
    EXPECT_FALSE(secret.posts[0].permalink.empty());
    EXPECT_GT(secret.posts[0].time, 0);
}

TEST(SiteDescription, BadDescriptionsNameTheirFault) {
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {"[1]", "JSON object"},
        {"{\"blogs\": [", "JSON"},
        {R"({"blogs": [{"name": "../x", "title": "t", "id": 1}]})", "blogs[0]: name"},
        {R"({"blogs": [{"name": "a", "title": "t", "id": "12x"}]})", "blogs[0]: id"},
        {R"({"blogs": [{"name": "a", "id": 1}, {"name": "a", "id": 2}]})", "blogs[1]"},
        {R"({"blogs": [{"name": "a", "id": 1, "cookie": "novalue"}]})", "cookie"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{}, {"permalink": "a/b"}]}]})",
         "blogs[0].posts[1]: permalink"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"permalink": "p"}, {"permalink": "p"}]}]})",
         "used twice"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"pictures": [{"size": -5}]}]}]})",
         "blogs[0].posts[0].pictures[0]: size"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"pictures": [{"format": "tif"}]}]}]})",
         "format"},
        {R"({"blogs": [{"name": "a", "id": 1, "generate": {"minSize": 9, "maxSize": 8}}]})",
         "minSize"},
        {R"({"delayMs": 1.5})", "delayMs"},
        {R"({"blogs": [{"name": "a", "id": 1, "theme": "dark"}]})",
         "theme must be classic, bigimg, mobile or legacy"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"type": "audio"}]}]})",
         "blogs[0].posts[0]: type"},
        {R"({"blogs": [{"name": "a", "id": 1, "archiveParams": 4}]})", "archiveParams"},
        {R"({"blogs": [{"name": "a", "id": 1, "loginRedirect": true}]})", "loginRedirect"},
        {R"({"rateLimitStatus": 404})", "rateLimitStatus"},
        {R"({"rateLimitRetryAfter": -1})", "rateLimitRetryAfter"},
        {R"({"apiFailure": "timeout"})", "apiFailure must be none, status500, html or meta"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSite(QByteArray(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(SiteDescription, ServiceBehavioursParse) {
    const char* const json = R"({
        "postPageIntervalMs": 250, "rateLimitRetryAfter": 0, "rateLimitStatus": 429,
        "apiFailure": "html",
        "blogs": [
            { "name": "a", "id": 1, "cookie": "S=1", "loginRedirect": true, "rateLimited": true,
              "archiveParams": 3, "theme": "legacy",
              "posts": [{ "type": "answer" }, { "type": "text" }, { "type": "video" }, {}] },
            { "name": "b", "id": 2 } ] })";
    std::string error;
    const auto site = ParseSite(QByteArray(json), error);
    ASSERT_TRUE(site) << error;
    EXPECT_EQ(site->options.postPageIntervalMs, 250);
    EXPECT_EQ(site->options.rateLimitRetryAfter, 0);
    EXPECT_EQ(site->options.rateLimitStatus, 429);
    EXPECT_EQ(site->options.apiFailure, ApiFailure::Html);
    const Blog& a = site->blogs[0];
    EXPECT_TRUE(a.loginRedirect);
    EXPECT_TRUE(a.rateLimited);
    EXPECT_EQ(a.archiveParams, 3);
    EXPECT_EQ(a.theme, Theme::Legacy);
    EXPECT_EQ(a.posts[0].type, PostType::Answer);
    EXPECT_EQ(a.posts[1].type, PostType::Text);
    EXPECT_EQ(a.posts[2].type, PostType::Video);
    EXPECT_EQ(a.posts[3].type, PostType::Photo);
    const Blog& b = site->blogs[1];
    EXPECT_FALSE(b.loginRedirect || b.rateLimited);
    EXPECT_EQ(b.archiveParams, 5);
    EXPECT_EQ(b.theme, Theme::Classic);
    EXPECT_EQ(site->blogs.size(), 2u);
    EXPECT_FALSE(Site{}.options.rateLimitRetryAfter);
    EXPECT_EQ(Site{}.options.rateLimitStatus, 302);
}

TEST(GeneratedBlog, SizesFromTheSeedTitlesRepeatTimesDescend) {
    Blog blog;
    blog.id = "900001";
    GenerateOptions options{40, 3, 7, 1000, 2000};
    GeneratePosts(blog, options);
    ASSERT_EQ(blog.posts.size(), 40u);

    std::set<std::string> titles, permalinks;
    int emptyTitles = 0;
    for (std::size_t i = 0; i < blog.posts.size(); ++i) {
        const Post& post = blog.posts[i];
        ASSERT_EQ(post.pictures.size(), 3u);
        for (const Picture& picture : post.pictures) {
            EXPECT_GE(picture.size, 1000u);
            EXPECT_LE(picture.size, 2000u);
        }
        if (i > 0) {
            EXPECT_LT(post.time, blog.posts[i - 1].time);
        }
        if (post.title.empty()) {
            ++emptyTitles;
            EXPECT_FALSE(post.noticeLinkTitle.empty());
        } else {
            titles.insert(post.title);
        }
        permalinks.insert(post.permalink);
    }
    EXPECT_EQ(permalinks.size(), 40u);
    EXPECT_EQ(emptyTitles, 4);
    EXPECT_LT(titles.size() + emptyTitles, 40u) << "no title repeats";

    Blog again = blog;
    GeneratePosts(again, options);
    for (std::size_t i = 0; i < blog.posts.size(); ++i)
        EXPECT_EQ(again.posts[i].pictures[2].size, blog.posts[i].pictures[2].size);
}

} // namespace
