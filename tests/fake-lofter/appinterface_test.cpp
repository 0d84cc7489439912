// The phone app's interface, which lists a blog's posts with their pictures as JSON: paging by
// offset, each post type's fields, errors in the reply's meta, and the failures that send a
// client to its fallback.

#include "fakelofter.h"
#include "support.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <regex>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

using namespace fakelofter;

// Posts form bodies to a fake server and checks the JSON replies against the Site that the server
// was started with. Of the fixture's two blogs, the large shuffled one serves the paging tests and
// the small one has a post of each type; the constants here are their positions in the site. Call
// sends a body as it is, and Listing goes on to unpack the reply into a status and a response.
// Tests switch the server's behaviour with edit while it runs, and its hit counts add up over all
// requests of a test. PostTexts needs other posts, so it starts a server of its own.
constexpr std::size_t big = 0, kinds = 1; // the blogs
const char* const apiPath = "/v2.0/blogHomePage.api?product=lofter-android-7.9.10";

// The limit is passed as a whole piece of the body, so a case can leave it out with "" or send a
// malformed one. An offset of 400 for big.lofter.com gives
// "method=getPostLists&offset=400&limit=200&blogdomain=big.lofter.com".
std::string ListBody(const std::string& domain, std::size_t offset,
                     const std::string& limit = "&limit=200") {
    return "method=getPostLists&offset=" + std::to_string(offset) + limit + "&blogdomain=" + domain;
}

class AppInterface : public ::testing::Test {
  protected:
    static Site Blogs() {
        Site site;
        // Guarded, rate limited and listed in no order: the interface lists it all the same.
        Blog blog = GeneratedBlog("big", "501", 450, 1);
        // Turning the list by 137 and then reversing its first 200 posts leaves it in neither
        // rising nor falling order of time, so a newest-first reply has to come from sorting.
        std::rotate(blog.posts.begin(), blog.posts.begin() + 137, blog.posts.end());
        std::reverse(blog.posts.begin(), blog.posts.begin() + 200);
        blog.cookie = "LOFTER_SESS=big";
        blog.loginRedirect = true;
        blog.rateLimited = true;
        site.blogs.push_back(blog);

        site.blogs.push_back(GeneratedBlog("kinds", "601", 4, 3));
        site.blogs.back().title = "四种 \"帖子\"";
        // The reference points into the last blog of the vector, so no blog may be added to the
        // site after this line: growing the vector could move the blogs and leave it dangling.
        std::vector<Post>& posts = site.blogs.back().posts;
        posts[1].type = PostType::Text;
        // Quotes and the backslash need escaping in JSON, the ampersand and the closing tag in
        // HTML. The digest puts the title through both.
        posts[1].title = "东京 \"夜景\" </p> & \\";
        posts[2].type = PostType::Video;
        posts[3].type = PostType::Answer;
        // With its title empty, this post's digest has to come from the notice link's title. The
        // first post keeps the type it was generated with, which the interface lists as a photo
        // post.
        posts[3].title.clear();
        posts[3].noticeLinkTitle = "问 & 答";
        return site;
    }

    httplib::Result Call(const std::string& body) {
        return client.Post(apiPath, body, "application/x-www-form-urlencoded");
    }

    // The reply's meta.status and response, asserting that it came as JSON with HTTP 200.
    QJsonObject Listing(const std::string& body, int& status) {
        // This function returns a value, so googletest's ASSERT cannot be used in it. A lost reply
        // is recorded as a failure and returns early, leaving status as the caller set it; a reply
        // that is not JSON sets it to 0. Callers start from 0, so neither passes for a listed
        // status.
        const auto reply = Call(body);
        EXPECT_TRUE(reply);
        if (!reply)
            return {};
        EXPECT_EQ(reply->status, 200) << body;
        const auto json = Json(reply->body);
        EXPECT_TRUE(json) << reply->body;
        status = json ? (*json)["meta"]["status"].toInt() : 0;
        return json ? (*json)["response"].toObject() : QJsonObject{};
    }

    // Permalinks of the blog's posts, newest first.
    std::vector<std::string> NewestPermalinks(std::size_t blog) const {
        std::vector<Post> posts = site.blogs[blog].posts;
        // Sorts a copy, since other tests rely on the positions of the posts in the site.
        // std::sort gives no promise about equal times, so a comparison with the server's order
        // needs the times to differ.
        std::sort(posts.begin(), posts.end(),
                  [](const Post& a, const Post& b) { return a.time > b.time; });
        std::vector<std::string> permalinks;
        for (const Post& post : posts)
            permalinks.push_back(post.permalink);
        return permalinks;
    }

    // The order of these members matters: the server is started from the site, and the client
    // needs the server's address. Destruction runs the other way round, so the client is gone
    // before the server stops.
    const Site site = Blogs();
    FakeLofter server{site};
    httplib::Client client{HostOf(server)};
};

TEST_F(AppInterface, ListsEveryPostOnceNewestFirstInPagesOf200) {
    std::vector<qint64> offsets;
    std::vector<std::string> listed;
    // An offset of -1 in the reply means that no page follows. The limit of five rounds ends the
    // loop even if that never comes.
    for (qint64 offset = 0; offset != -1 && offsets.size() < 5;) {
        offsets.push_back(offset);
        int status = 0;
        const QJsonObject response = Listing(ListBody("big.lofter.com", offset), status);
        ASSERT_EQ(status, 200);
        for (const QJsonValue entry : response["posts"].toArray())
            listed.push_back(entry["post"]["permalink"].toString().toStdString());
        // A reply without an offset gives -2, which is neither the end mark nor a valid offset, so
        // it cannot be mistaken for the last page.
        offset = response["offset"].toInteger(-2);
    }
    EXPECT_EQ(offsets, (std::vector<qint64>{0, 200, 400}));
    // Comparing the whole list covers missing posts, repeated ones and a wrong order at page
    // borders in one step.
    EXPECT_EQ(listed, NewestPermalinks(big));
    EXPECT_EQ(server.count(Hit::ApiCall), 3);
    EXPECT_EQ(server.requests().back().body, ListBody("big.lofter.com", 400));
}

TEST_F(AppInterface, OffsetAndLimitPickThePageAndTheNextOffset) {
    // A limit that is absent, unreadable, zero or negative counts as 200, and a larger one is cut
    // to 200. The next offset is the offset plus the posts given, or -1 once that reaches the 450
    // posts of the blog: 430 with a limit of 10 leads to 440, while 440 with the same limit ends
    // the list. An offset at or past the end is no error and gives an empty page.
    const struct {
        std::size_t offset;
        std::string limit; // as the body gives it
        int count;
        qint64 next;
    } cases[] = {
        {0, "&limit=50", 50, 50},    {0, "&limit=1000", 200, 200},
        {0, "", 200, 200},           {0, "&limit=x", 200, 200},
        {0, "&limit=0", 200, 200},   {0, "&limit=-5", 200, 200},
        {430, "&limit=10", 10, 440}, {440, "&limit=10", 10, -1},
        {445, "&limit=10", 5, -1},   {450, "&limit=10", 0, -1},
        {9999, "", 0, -1},
    };
    const std::vector<std::string> newest = NewestPermalinks(big);
    for (const auto& c : cases) {
        const std::string body = ListBody("big.lofter.com", c.offset, c.limit);
        int status = 0;
        const QJsonObject response = Listing(body, status);
        EXPECT_EQ(status, 200) << body;
        const QJsonArray posts = response["posts"].toArray();
        ASSERT_EQ(posts.size(), c.count) << body;
        EXPECT_EQ(response["offset"].toInteger(-2), c.next) << body;
        // The cases at 450 and 9999 have no first post, and their offsets lie outside the list of
        // permalinks.
        if (c.count > 0) {
            EXPECT_EQ(posts[0]["post"]["permalink"].toString().toStdString(), newest[c.offset])
                << body;
        }
    }
}

// Each type holds its pictures in its own field; stripped of their queries the addresses are
// the originals that the classic page's pictures are served from.
TEST_F(AppInterface, EachPostTypeHoldsItsPicturesInItsOwnField) {
    int status = 0;
    const QJsonArray posts = Listing(ListBody("kinds.lofter.com", 0), status)["posts"].toArray();
    ASSERT_EQ(status, 200);
    const Blog& blog = site.blogs[kinds];
    ASSERT_EQ(posts.size(), 4);
    // The rows go by position with the blog's posts and with the listing, so this blog's posts
    // have to be stored newest first, as the interface lists them.
    const struct {
        int type;
        const char* field;
        std::size_t pictures; // a video stands for one picture, its first
    } expected[] = {{2, "photoLinks", 3}, {1, "content", 3}, {4, "embed", 1}, {5, "images", 3}};
    const QRegularExpression imgSrc("<img src=\"([^\"]+)\"");

    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Post& post = blog.posts[i];
        const QJsonObject entry = posts[i]["post"].toObject();
        EXPECT_EQ(entry["type"].toInt(), expected[i].type);
        EXPECT_EQ(entry["blogId"].toInteger(), 601);
        EXPECT_EQ(entry["permalink"].toString().toStdString(), post.permalink);
        // A permalink is the blog's id and the post's id in hexadecimal, joined by an underscore:
        // blog 601 gives the prefix "259_".
        EXPECT_EQ(entry["permalink"].toString(),
                  QString::number(601, 16) + "_" + QString::number(entry["id"].toInteger(), 16));
        EXPECT_EQ(entry["title"].toString().toStdString(), post.title);
        // The digest is HTML with the title escaped in it, so it is decoded before the comparison
        // with the plain title. The last post has no title and shows its notice link's title
        // instead.
        EXPECT_EQ(Decoded(entry["digest"].toString().toStdString()).toStdString(),
                  "<p>" + (i == 3 ? post.noticeLinkTitle : post.title) + "</p>");
        EXPECT_EQ(entry["publishTime"].toInteger(), post.time);
        EXPECT_EQ(entry["blogInfo"]["blogName"].toString(), "kinds");
        EXPECT_EQ(entry["blogInfo"]["blogNickName"].toString().toStdString(), blog.title);
        // A field of another type must be absent, not merely empty. Turning one side into a
        // std::string makes the comparison one of text; two char pointers would be compared by
        // address.
        for (const char* field : {"photoLinks", "content", "embed", "images"})
            EXPECT_EQ(entry.contains(field), field == std::string(expected[i].field)) << field;

        QStringList addresses; // as given, with their queries
        const QJsonValue value = entry[expected[i].field];
        switch (expected[i].type) {
        case 2:
            for (const QJsonValue link : Nested(value).array()) {
                addresses.append(link["orign"].toString());
                for (const char* size : {"raw", "middle", "small"}) {
                    const QString copy = link[size].toString();
                    // The sizes are the same address with different queries, so cutting at the
                    // question mark gives the same original for all of them.
                    EXPECT_TRUE(copy.startsWith(addresses.back().section('?', 0, 0) + "?"))
                        << size << ": " << copy.toStdString();
                }
                EXPECT_TRUE(link["small"].toString().contains("thumbnail=164x164"));
            }
            break;
        case 1:
            // A text post has its pictures inside its HTML, where the ampersands of an address are
            // escaped; without decoding, the check of the query below would not match.
            for (const auto& match : imgSrc.globalMatch(value.toString()))
                addresses.append(Decoded(match.captured(1).toStdString()));
            break;
        case 4:
            addresses.append(Nested(value)["originUrl"].toString());
            break;
        case 5:
            for (const QJsonValue image : Nested(value).array())
                addresses.append(image["orign"].toString());
            break;
        }

        std::vector<std::string> bare;
        for (const QString& address : addresses) {
            EXPECT_TRUE(address.contains("?imageView&thumbnail=")) << address.toStdString();
            bare.push_back(address.section('?', 0, 0).toStdString());
        }
        std::vector<std::string> classic; // the classic page's originals
        for (std::size_t p = 0; p < expected[i].pictures; ++p)
            classic.push_back(server.baseUrl() + PicturePath(blog, post, p));
        EXPECT_EQ(bare, classic);
        for (std::size_t p = 0; p < bare.size(); ++p) {
            // The client wants a path, not a full address. The base address ends in a slash, and
            // taking one character less off the front keeps that slash as the start of the path.
            const auto picture = client.Get(bare[p].substr(server.baseUrl().size() - 1));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200) << bare[p];
            EXPECT_EQ(picture->body.size(), post.pictures[p].size) << "the original, whole";
        }
    }
    // Three pictures each for the photo, text and answer posts and one for the video.
    EXPECT_EQ(server.count(Hit::Picture), 10);
}

// As on the service's recent posts: "raw" names the upload on the retired store, which refuses
// it, and "orign" a marked copy, another file; the upload is served on today's store.
TEST_F(AppInterface, RecentPostsNameTheUploadOnTheRetiredStoreAndAMarkedCopy) {
    server.edit([](Site& served) {
        served.options.apiRetiredRaw = true;
        served.options.apiMarkedOrign = true;
    });
    int status = 0;
    const QJsonArray posts = Listing(ListBody("kinds.lofter.com", 0), status)["posts"].toArray();
    ASSERT_EQ(status, 200);
    const Blog& blog = site.blogs[kinds];
    const QJsonArray links = Nested(posts[0]["post"]["photoLinks"]).array();
    ASSERT_EQ(links.size(), 3);
    const std::string path = PicturePath(blog, blog.posts[0], 0);
    const std::string raw = links[0]["raw"].toString().toStdString();
    const std::string orign = links[0]["orign"].toString().toStdString();
    // The digit after imglf is left open in the pattern, as the test does not depend on which of
    // these stores a picture is assigned to.
    EXPECT_TRUE(std::regex_match(
        raw, std::regex(server.baseUrl() + "nos\\.netease\\.com/imglf[0-9]/" + path)))
        << raw;
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // address begins with the marked path followed by a query.
    EXPECT_EQ(orign.rfind(server.baseUrl() + "marked/" + path + "?", 0), 0u) << orign;
    // Answer posts name their pictures in another field, and the option has to reach that one too.
    const std::string answerRaw =
        Nested(posts[3]["post"]["images"]).array().at(0)["raw"].toString().toStdString();
    EXPECT_NE(answerRaw.find("/nos.netease.com/imglf"), std::string::npos) << answerRaw;

    const std::string below = "/" + raw.substr(server.baseUrl().size());
    EXPECT_EQ(client.Get(below)->status, 403);
    // The store's name moves from the path into the host: "/nos.netease.com/imglf3/a.jpg" becomes
    // "/imglf3.lf127.net/a.jpg". Both are paths on the fake server, which tells the hosts apart by
    // that first part.
    const std::string today = std::regex_replace(
        below, std::regex("^/nos\\.netease\\.com/(imglf[0-9])/"), "/$1.lf127.net/");
    const auto upload = client.Get(today);
    const auto marked = client.Get("/marked/" + path);
    // The plain path serves the file as uploaded, which makes it the measure for both others:
    // today's store must give the same bytes and the marked copy different ones.
    const auto file = client.Get("/" + path);
    ASSERT_TRUE(upload && marked && file);
    EXPECT_EQ(upload->status, 200) << today;
    EXPECT_EQ(upload->body, file->body);
    EXPECT_EQ(marked->status, 200);
    EXPECT_NE(marked->body, file->body) << "the marked copy is another file";
    EXPECT_EQ(server.count(Hit::RetiredStore), 1);
    EXPECT_EQ(server.count(Hit::MarkedCopy), 1);
}

TEST_F(AppInterface, UnknownBlogAndBadCallsAnswerAnErrorInTheMeta) {
    // The domain must be the blog's full name: the bare name or a longer domain that starts with
    // it is as unknown as a blog that does not exist, and all three answer 4200. An escaped dot is
    // decoded first, so "kinds%2Elofter%2Ecom" is found. A wrong or missing method, a missing
    // domain, an unusable offset and a body that is not a form answer 400. Listing also checks
    // that the HTTP status stays 200 for these errors.
    const struct {
        std::string body;
        int status;
    } cases[] = {
        {ListBody("nosuch.lofter.com", 0), 4200},
        {ListBody("kinds", 0), 4200},
        {ListBody("kinds.lofter.com.example", 0), 4200},
        {"method=getPostLists&offset=0&limit=200&blogdomain=kinds%2Elofter%2Ecom", 200},
        {"method=getPostList&offset=0&limit=200&blogdomain=kinds.lofter.com", 400},
        {"offset=0&limit=200&blogdomain=kinds.lofter.com", 400},
        {"method=getPostLists&offset=0&limit=200", 400},
        {"method=getPostLists&offset=-1&limit=200&blogdomain=kinds.lofter.com", 400},
        {"method=getPostLists&offset=x&limit=200&blogdomain=kinds.lofter.com", 400},
        {R"({"method":"getPostLists","blogdomain":"kinds.lofter.com"})", 400},
        {"", 400},
    };
    for (const auto& c : cases) {
        int status = 0;
        const QJsonObject response = Listing(c.body, status);
        EXPECT_EQ(status, c.status) << c.body;
        EXPECT_EQ(response["posts"].toArray().isEmpty(), c.status != 200) << c.body;
    }
    // Refused calls are counted like answered ones.
    EXPECT_EQ(server.count(Hit::ApiCall), static_cast<int>(std::size(cases)));
}

// A post's texts: a photo post's caption and one caption per picture, a text post's formatted
// content ahead of its pictures; a post without them keeps the fields it always had.
TEST(PostTexts, CaptionsAndContentReachTheInterfaceAndThePage) {
    Site site;
    site.blogs.push_back(GeneratedBlog("texts", "701", 3, 2));
    std::vector<Post>& posts = site.blogs[0].posts;
    posts[0].caption = "<p>说明 &amp; <b>粗体</b></p>";
    // The empty second caption keeps its place in the list, because captions belong to pictures by
    // position.
    posts[0].photoCaptions = std::vector<std::string>{"第一张 \"引\"", ""};
    posts[1].type = PostType::Text;
    posts[1].content = "<p>第一段&nbsp;&lt;尖括号&gt;</p><p>第二段<br>换行</p>";
    FakeLofter server(site);
    httplib::Client client(HostOf(server));
    const auto reply =
        client.Post(apiPath, ListBody("texts.lofter.com", 0), "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    // A reply that is not JSON becomes an empty object, so the check of the list's size reports it
    // and nothing is read from an empty optional.
    const QJsonObject json = Json(reply->body).value_or(QJsonObject{});
    const QJsonArray listed = json["response"]["posts"].toArray();
    ASSERT_EQ(listed.size(), 3);

    const QJsonObject photo = listed[0]["post"].toObject();
    EXPECT_EQ(photo["caption"].toString().toStdString(), *posts[0].caption);
    EXPECT_EQ(Nested(photo["photoCaptions"]).array(), (QJsonArray{"第一张 \"引\"", ""}));
    EXPECT_EQ(Nested(photo["photoLinks"]).array().size(), 2);

    const QString content = listed[1]["post"]["content"].toString();
    // The start of the first picture's paragraph, up to the query of its address. Joined to the
    // content in the check below, it proves that the pictures follow the text directly.
    const QString pictures = QString::fromStdString("<p><img src=\"" + server.baseUrl() +
                                                    PicturePath(site.blogs[0], posts[1], 0) + "?");
    EXPECT_TRUE(content.startsWith(QString::fromStdString(*posts[1].content) + pictures))
        << content.toStdString();
    EXPECT_EQ(content.count("<img src="), 2);

    for (const QJsonValue entry : listed) {
        const QJsonObject post = entry["post"].toObject();
        // Only the first post was given captions. On the others the fields must be missing
        // altogether, so a client can tell a post without captions from one whose captions are
        // empty.
        const bool first = post["permalink"] == photo["permalink"];
        EXPECT_EQ(post.contains("caption"), first);
        EXPECT_EQ(post.contains("photoCaptions"), first);
        EXPECT_FALSE(post.contains("returnContent"));
    }
    const auto page = client.Get("/texts/post/" + posts[1].permalink);
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(*posts[1].content), std::string::npos) << "the page shows it as is";
}

TEST_F(AppInterface, FailureModesBreakTheReplyInTheirOwnWay) {
    // An error can show in the HTTP status, in a body that is not JSON, or in the meta alone. The
    // last two come with HTTP 200, so a client that looks at that status alone would take them for
    // a listing.
    const struct {
        ApiFailure failure;
        int httpStatus;
        std::optional<int> metaStatus; // nullopt: the reply is not JSON
    } cases[] = {
        {ApiFailure::None, 200, 200},
        {ApiFailure::Status500, 500, std::nullopt},
        {ApiFailure::Html, 200, std::nullopt},
        {ApiFailure::Meta, 200, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failure));
        // Setting the mode again for each case replaces the one before, so failures do not pile up
        // on the shared server.
        server.edit([&c](Site& served) { served.options.apiFailure = c.failure; });
        const auto reply = Call(ListBody("kinds.lofter.com", 0));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.httpStatus);
        const auto json = Json(reply->body);
        // Both sides hold a value or neither does from here on, which is what allows the expected
        // status to be read inside the branch for JSON.
        ASSERT_EQ(json.has_value(), c.metaStatus.has_value()) << reply->body;
        if (json) {
            EXPECT_EQ((*json)["meta"]["status"].toInt(), *c.metaStatus);
            EXPECT_EQ((*json)["response"]["posts"].toArray().size(), *c.metaStatus == 200 ? 4 : 0);
        } else {
            EXPECT_NE(reply->body.find("<html>"), std::string::npos) << reply->body;
        }
    }
    // A call counts even when its reply is broken on purpose, so a test can see that a client did
    // try the interface first.
    EXPECT_EQ(server.count(Hit::ApiCall), 4);
}

} // namespace
