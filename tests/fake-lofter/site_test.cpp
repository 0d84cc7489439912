/*
 * Checks how a site description in JSON becomes a Site, and how GeneratePosts fills a blog. Some
 * tests load the demo file or parse a JSON literal and compare fields of the resulting site,
 * defaults included; another feeds in faulty descriptions and looks for the fault's wording in the
 * error text. The last one calls GeneratePosts directly, with no JSON involved. LoadSite and
 * ParseSite give a result that tests false on failure and write their message into the string
 * passed to them, so a parse that should succeed is asserted, with that message, before its result
 * is dereferenced. No server runs here.
 */
#include "generate.h"
#include "site.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace fakelofter;

// The expectations name blogs, posts and pictures of the demo file by position, so moving or
// inserting an entry in the demo means adjusting the indexes here. Size checks that use ASSERT
// stop the test before a later line indexes past the end of a list.
TEST(SiteDescription, DemoExampleParses) {
    std::string error;
    const auto site = LoadSite(FAKE_LOFTER_DEMO, error);
    ASSERT_TRUE(site) << error;
    ASSERT_EQ(site->blogs.size(), 3u);
    const Blog& demo = site->blogs[0];
    EXPECT_EQ(demo.id, "100001");
    EXPECT_TRUE(demo.requireReferer);
    ASSERT_EQ(demo.posts.size(), 4u);
    // The extension in a picture's name and the format of its data are separate: this picture is
    // called jpg while its format is PNG.
    EXPECT_EQ(demo.posts[1].pictures[0].ext, "jpg");
    EXPECT_EQ(FormatOf(demo.posts[1].pictures[0]), PictureFormat::Png);
    EXPECT_EQ(FormatOf(demo.posts[1].pictures[1]), PictureFormat::Gif);
    EXPECT_EQ(demo.posts[2].noticeLinkTitle, "雨天的散步");
    EXPECT_EQ(demo.posts[2].pictures[1].status, 404);
    // A tag may contain a space and still be one tag, so this list has two entries, not three. The
    // next check shows that a leading # stays part of the tag's text.
    EXPECT_EQ(demo.posts[0].tags, (std::vector<std::string>{"春日 散步", "猫"}));
    EXPECT_EQ(demo.posts[1].tags[0], "#摄影");
    EXPECT_TRUE(demo.posts[3].isPrivate);
    EXPECT_FALSE(demo.posts[0].isPrivate);
    ASSERT_EQ(demo.collections.size(), 1u);
    EXPECT_EQ(demo.collections[0].id, 7001);
    // The collection keeps the order in which its description lists the posts; 0003 before 0001
    // before 0004 shows that nothing sorts them.
    EXPECT_EQ(demo.collections[0].permalinks,
              (std::vector<std::string>{"186a1_1a2b0003", "186a1_1a2b0001", "186a1_1a2b0004"}));
    const Blog& secret = site->blogs[1];
    // The cookie is held as one name=value text. The table of faults below has the value
    // "novalue", without an equals sign, refused.
    EXPECT_EQ(secret.cookie, "LOFTER_SESS=fake-session-100002");
    // Given without them, a post gets a permalink and a time of its own.
    EXPECT_FALSE(secret.posts[0].permalink.empty());
    // A time of zero would mean that none was filled in for a post described without one.
    EXPECT_GT(secret.posts[0].time, 0);
    // Likes across the blogs, public and not, the signed-in user's, texts and paid extras.
    EXPECT_EQ(demo.likes.front(), "secret/" + secret.posts[0].permalink);
    // Two blogs are needed here, as a single one could not show that the setting is read per blog.
    EXPECT_TRUE(demo.likesPublic);
    EXPECT_FALSE(secret.likesPublic);
    ASSERT_TRUE(site->me);
    EXPECT_EQ(site->me->likes.size(), 3u);
    EXPECT_FALSE(site->interfaceToken.empty());
    // There is one caption per picture; the parser refuses a post where the two counts differ, as
    // a case in the table below shows.
    EXPECT_EQ(demo.posts[0].photoCaptions->size(), demo.posts[0].pictures.size());
    EXPECT_TRUE(demo.posts[0].caption && demo.posts[0].extra && demo.posts[0].extra->bought);
    // This post has extras too, but they are not bought, so having extras and having paid for them
    // are told apart.
    EXPECT_FALSE(demo.posts[1].extra->bought);
    EXPECT_EQ(demo.posts[3].type, PostType::Text);
    EXPECT_NE(demo.posts[3].content->find("<br>"), std::string::npos);
    // A collection of text and photo chapters, with a cover, as a book's source.
    const Blog& novel = site->blogs[2];
    ASSERT_EQ(novel.collections.size(), 1u);
    // The cover is held as the permalink of a post in the same blog, not as a picture address.
    // That post needs a picture, otherwise the description is refused.
    EXPECT_EQ(novel.collections[0].cover, novel.posts[1].permalink);
    EXPECT_EQ(novel.posts[3].pictures[1].status, 404);
}

// Each row pairs a description with a piece of the message it must cause. Many pieces include the
// path to the faulty entry, counted from zero: the posts [{}, {"permalink": "a/b"}] of the first
// blog must be reported at blogs[0].posts[1]. Changing the wording or the path format of the
// parser's messages therefore breaks rows here.
TEST(SiteDescription, BadDescriptionsNameTheirFault) {
    // The pieces are matched as substrings, so a row should be specific enough that another
    // fault's message could not satisfy it. The rows are independent of each other and may stand
    // in any order.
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
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"tags": ["x", 1]}]}]})",
         "blogs[0].posts[0]: tags must be an array of texts"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"tags": "x"}]}]})", "tags must be"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"private": 1}]}]})",
         "private must be true or false"},
        {R"({"blogs": [{"name": "a", "id": 1, "generate": {"tags": [true]}}]})",
         "blogs[0].generate: tags"},
        {R"({"blogs": [{"name": "a", "id": 1, "generate": {"privateEvery": -1}}]})",
         "privateEvery"},
        {R"({"blogs": [{"name": "a", "id": 1, "collections": [{"name": "c"}]}]})",
         "blogs[0].collections[0]: id"},
        {R"({"blogs": [{"name": "a", "id": 1, "collections": [{"id": "7"}]}]})",
         "collections[0]: id must be a whole number"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"permalink": "p"}],
                        "collections": [{"id": 7, "posts": ["p", "q"]}]}]})",
         "collections[0]: posts: the blog has no post q"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"permalink": "p", "pictures": []}],
                        "collections": [{"id": 7, "cover": "p"}]}]})",
         "collections[0]: cover: the blog has no post p with a picture"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"permalink": "p"}]},
                       {"name": "b", "id": 2, "collections": [{"id": 7, "posts": ["p"]}]}]})",
         "blogs[1].collections[0]: posts"},
        {R"({"blogs": [{"name": "a", "id": 1, "collections": [{"id": 7}]},
                       {"name": "b", "id": 2, "collections": [{"id": 7}]}]})",
         "blogs[1]: collection id 7 is used twice"},
        {R"({"tagPageSize": 0})", "tagPageSize"},
        {R"({"tagCap": -1})", "tagCap"},
        {R"({"tagIgnoresMonth": "yes"})", "tagIgnoresMonth"},
        {R"({"busyTimes": 1.5})", "busyTimes"},
        {R"({"callFailures": "busy"})", "callFailures: must be an object"},
        {R"({"callFailures": {"search": "busy"}})",
         "search must be detail, tag, collection or likes"},
        {R"({"callFailures": {"tag": "slow"}})",
         "tag must be none, status500, html, envelope, busy or http429"},
        {R"({"blogs": [{"name": "a", "id": 1, "likes": ["b/p"]}]})",
         "blogs[0]: likes: b/p names no post of the site"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"permalink": "p"}], "likes": ["a/q"]}]})",
         "likes: a/q names no post"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"permalink": "p"}], "likes": ["p"]}]})",
         "likes: p names no post"},
        {R"({"blogs": [{"name": "a", "id": 1, "likes": "a/p"}]})",
         "likes must be an array of texts"},
        {R"({"blogs": [{"name": "a", "id": 1, "likesPublic": "no"}]})",
         "likesPublic must be true or false"},
        {R"({"me": {"likes": []}})", "site.me: cookie must read name=value"},
        {R"({"me": {"cookie": "S=1", "likes": ["a/x"]}, "blogs": [{"name": "a", "id": 1}]})",
         "site.me: likes: a/x names no post"},
        {R"({"interfaceToken": "a b"})", "interfaceToken must have no spaces"},
        {R"({"interfaceToken": 5})", "interfaceToken must be a text"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"content": "<p>x</p>"}]}]})",
         "blogs[0].posts[0]: content is the text of a post of type text"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"photoCaptions": ["x"]}]}]})",
         "photoCaptions must hold one text per picture"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"caption": 1}]}]})",
         "caption must be a text"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"extra": {"pictures": [{"size": 0}]}}]}]})",
         "blogs[0].posts[0].extra.pictures[0]: size"},
        {R"({"blogs": [{"name": "a", "id": 1, "posts": [{"extra": {"bought": "yes"}}]}]})",
         "blogs[0].posts[0].extra: bought must be true or false"},
    };
    // The loop uses EXPECT, so one wrong row does not hide the results of those after it, and each
    // failure prints the JSON it belongs to.
    for (const auto& c : cases) {
        // A fresh string for each row keeps a message left by an earlier row from satisfying a
        // later one.
        std::string error;
        EXPECT_FALSE(ParseSite(QByteArray(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " gave: " << error;
    }
}

// Blog a sets the options explicitly, while blog b leaves them out and so shows the defaults. Blog
// b also has its posts generated from the description instead of listed.
TEST(SiteDescription, ServiceBehavioursParse) {
    const char* const json = R"({
        "postPageIntervalMs": 250, "rateLimitRetryAfter": 0, "rateLimitStatus": 429,
        "apiFailure": "html", "tagPageSize": 20, "tagCap": 0, "tagIgnoresMonth": true,
        "busyTimes": 5, "callFailures": { "tag": "busy", "collection": "http429" },
        "blogs": [
            { "name": "a", "id": 1, "cookie": "S=1", "loginRedirect": true, "rateLimited": true,
              "archiveParams": 3, "theme": "legacy",
              "posts": [{ "type": "answer", "tags": ["春日 散步", "#猫"], "private": true },
                        { "type": "text" }, { "type": "video" }, {}],
              "collections": [{ "id": 7, "name": "合集", "description": "说明", "tags": "x,y",
                                "posts": ["1_1a2b0003", "1_1a2b0000"] }] },
            { "name": "b", "id": 2,
              "generate": { "posts": 6, "pictures": 1, "tags": ["生成"], "privateEvery": 3 },
              "collections": [{ "id": 8 }] } ] })";
    std::string error;
    const auto site = ParseSite(QByteArray(json), error);
    ASSERT_TRUE(site) << error;
    EXPECT_EQ(site->options.postPageIntervalMs, 250);
    // Zero is a valid value here, whereas -1 is among the refused descriptions above.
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
    // A post described as an empty object becomes a photo post.
    EXPECT_EQ(a.posts[3].type, PostType::Photo);
    EXPECT_EQ(a.posts[0].tags, (std::vector<std::string>{"春日 散步", "#猫"}));
    EXPECT_TRUE(a.posts[0].isPrivate);
    // Tags left out give an empty list, and private left out gives a public post.
    EXPECT_TRUE(a.posts[1].tags.empty());
    EXPECT_FALSE(a.posts[1].isPrivate);
    ASSERT_EQ(a.collections.size(), 1u);
    EXPECT_EQ(a.collections[0].name, "合集");
    EXPECT_EQ(a.collections[0].description, "说明");
    EXPECT_EQ(a.collections[0].tags, "x,y");
    // The result points into the blog's own posts, so the comparison is by address and the site
    // must outlive it. The posts were described without permalinks, yet the collection can name
    // them by their default ones: 1_1a2b0003 finds posts[3] and 1_1a2b0000 finds posts[0]. The
    // listed order is kept, with 3 before 0.
    std::vector<const Post*> collected = CollectionPosts(a, a.collections[0]);
    EXPECT_EQ(collected, (std::vector<const Post*>{&a.posts[3], &a.posts[0]}));
    EXPECT_EQ(site->options.tagPageSize, 20u);
    // A cap of zero is accepted, unlike a tag page size of zero, which the table above has
    // refused.
    EXPECT_EQ(site->options.tagCap, 0u);
    EXPECT_TRUE(site->options.tagIgnoresMonth);
    EXPECT_EQ(site->options.busyTimes, 5);
    // Comparing the whole map also shows that calls the description does not mention, such as
    // detail and likes, get no entry.
    EXPECT_EQ(site->options.callFailures,
              (std::map<AppCall, CallFailure>{{AppCall::Tag, CallFailure::Busy},
                                              {AppCall::Collection, CallFailure::Http429}}));
    const Blog& b = site->blogs[1];
    // From here on the blog's values are the ones used when a description is silent: no login
    // redirect, no rate limit, five archive parameters and the classic theme.
    EXPECT_FALSE(b.loginRedirect || b.rateLimited);
    EXPECT_EQ(b.archiveParams, 5);
    EXPECT_EQ(b.theme, Theme::Classic);
    ASSERT_EQ(b.posts.size(), 6u);
    for (std::size_t i = 0; i < b.posts.size(); ++i) {
        EXPECT_EQ(b.posts[i].tags, std::vector<std::string>{"生成"});
        // With privateEvery at 3, every third post is private: of the six, those at index 2 and 5.
        EXPECT_EQ(b.posts[i].isPrivate, i % 3 == 2) << i;
    }
    // A collection without its posts holds all of them, oldest first.
    collected = CollectionPosts(b, b.collections[0]);
    ASSERT_EQ(collected.size(), 6u);
    // A blog's generated posts stand newest first, so the oldest is at the back of the blog and at
    // the front of the collection.
    EXPECT_EQ(collected.front(), &b.posts.back());
    EXPECT_EQ(collected.back(), &b.posts.front());
    EXPECT_EQ(site->blogs.size(), 2u);
    // These two look at a Site that never went through the parser, to pin the defaults of the type
    // itself.
    EXPECT_FALSE(Site{}.options.rateLimitRetryAfter);
    EXPECT_EQ(Site{}.options.rateLimitStatus, 302);
}

// Likes may name posts of any blog, described before or after them.
TEST(SiteDescription, LikesSignInTextsAndExtrasParse) {
    // Both the signed-in user and blog a like b/q, although blog b is described last. Since a like
    // that names no post is refused, likes can only be checked once all blogs have been read.
    const char* const json = R"({
        "interfaceToken": "t0k", "me": { "cookie": "S=me", "likes": ["b/q", "a/p"] },
        "blogs": [
            { "name": "a", "id": 1, "likes": ["b/q"], "likesPublic": false,
              "posts": [{ "permalink": "p", "caption": "<p>c</p>", "photoCaptions": ["x", "y"],
                          "pictures": [{}, {}],
                          "extra": { "pictures": [{ "ext": "png" }], "content": "<p>e</p>",
                                     "bought": true } }] },
            { "name": "b", "id": 2,
              "posts": [{ "permalink": "q", "type": "text", "content": "<p>t</p>",
                          "extra": {} }] } ] })";
    std::string error;
    const auto site = ParseSite(QByteArray(json), error);
    ASSERT_TRUE(site) << error;
    EXPECT_EQ(site->interfaceToken, "t0k");
    ASSERT_TRUE(site->me);
    EXPECT_EQ(site->me->cookie, "S=me");
    // The likes keep the order of the description, b/q before a/p.
    EXPECT_EQ(site->me->likes, (std::vector<std::string>{"b/q", "a/p"}));
    const Blog& a = site->blogs[0];
    EXPECT_EQ(a.likes, std::vector<std::string>{"b/q"});
    EXPECT_FALSE(a.likesPublic);
    // Likes are public unless the description says otherwise.
    EXPECT_TRUE(site->blogs[1].likesPublic);
    const Post& p = a.posts[0];
    EXPECT_EQ(p.caption, "<p>c</p>");
    // A text that was not given tests false, which keeps it apart from one given as an empty text.
    EXPECT_FALSE(p.content);
    EXPECT_EQ(p.photoCaptions, (std::vector<std::string>{"x", "y"}));
    ASSERT_TRUE(p.extra);
    EXPECT_TRUE(p.extra->bought);
    EXPECT_EQ(p.extra->content, "<p>e</p>");
    // The path is made of the blog's name, the post's permalink, the folder extra, and the
    // picture's number counted from 1 with its extension.
    EXPECT_EQ(ExtraPicturePaths(a, p), std::vector<std::string>{"img/a/p/extra/1.png"});
    const Post& q = site->blogs[1].posts[0];
    EXPECT_EQ(q.content, "<p>t</p>");
    EXPECT_FALSE(q.caption || q.photoCaptions);
    // An empty extra object still counts as having extras; they are simply not bought.
    ASSERT_TRUE(q.extra);
    EXPECT_FALSE(q.extra->bought);
    const auto liked = LikedPost(*site, "b/q");
    ASSERT_TRUE(liked);
    // The liked post is the very object inside the site and not a copy, so the result is usable
    // only while the site exists.
    EXPECT_EQ(liked->post, &q);
    EXPECT_FALSE(Site{}.me);
    EXPECT_EQ(Site{}.interfaceToken, "");
}

// The blog gets just an id before the call. The options fix the seed, so the counts below are
// exact numbers that hold for this seed and this number of posts; changing the generator may
// change them.
TEST(GeneratedBlog, SizesFromTheSeedTitlesRepeatTimesDescend) {
    Blog blog;
    blog.id = "900001";
    GenerateOptions options;
    options.posts = 40;
    options.pictures = 3;
    options.seed = 7;
    options.minSize = 1000;
    options.maxSize = 2000;
    GeneratePosts(blog, options);
    ASSERT_EQ(blog.posts.size(), 40u);

    std::set<std::string> titles, permalinks;
    int emptyTitles = 0;
    for (std::size_t i = 0; i < blog.posts.size(); ++i) {
        const Post& post = blog.posts[i];
        ASSERT_EQ(post.pictures.size(), 3u);
        for (const Picture& picture : post.pictures) {
            // Both ends of the size range are allowed.
            EXPECT_GE(picture.size, 1000u);
            EXPECT_LE(picture.size, 2000u);
        }
        if (i > 0) {
            // The order is strict: two neighbouring posts with the same time would fail.
            EXPECT_LT(post.time, blog.posts[i - 1].time);
        }
        if (post.title.empty()) {
            ++emptyTitles;
            // A post without a title must still offer a text in noticeLinkTitle.
            EXPECT_FALSE(post.noticeLinkTitle.empty());
        } else {
            titles.insert(post.title);
        }
        permalinks.insert(post.permalink);
    }
    // The set drops duplicates, so a size of 40 proves that no two posts share a permalink.
    EXPECT_EQ(permalinks.size(), 40u);
    EXPECT_EQ(emptyTitles, 4);
    // With 4 posts untitled, 36 titles went into the set. A sum below 40 means fewer than 36
    // distinct ones, so at least one title occurs twice.
    EXPECT_LT(titles.size() + emptyTitles, 40u) << "no title repeats";

    Blog again = blog;
    GeneratePosts(again, options);
    for (std::size_t i = 0; i < blog.posts.size(); ++i)
        EXPECT_EQ(again.posts[i].pictures[2].size, blog.posts[i].pictures[2].size);
}

} // namespace
