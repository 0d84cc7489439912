// The phone app's sign-in: a token in either of two headers, which every call of the interface
// sees, and the paid extras that only a signed-in buyer is given.

#include "fakelofter.h"
#include "support.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace fakelofter;

const std::string token = "phone-token-42";
// Appended to the path of each call, while the call's own fields travel in the body.
const std::string query = "?product=lofter-android-7.9.10";

// A blog whose newest post has a bought extra of two pictures and whose next one an extra not
// bought; the blog likes both, and its collection holds them.
Site PaidSite() {
    // The three posts are the three cases: the first has a bought extra, the second one that isn't
    // bought, the third none. The tests index them in that order.
    Site site;
    Blog blog = GeneratedBlog("paid", "3001", 3, 1);
    blog.posts[0].extra = Extra{{Picture{"png", std::nullopt, 3000}, Picture{"jpg", {}, 4000}},
                                "<p>买到的 &amp; 彩蛋</p>",
                                true};
    blog.posts[1].extra = Extra{{Picture{}}, "<p>没买</p>", false};
    // Likes are written as blog name, slash and permalink. The third post isn't liked, so the
    // favorites call doesn't give it.
    blog.likes = {"paid/" + blog.posts[1].permalink, "paid/" + blog.posts[0].permalink};
    // The 5 is the id that the collection call asks for as collectionid.
    blog.collections.push_back({5, "c", "", "", std::nullopt});
    site.blogs.push_back(blog);
    // A request counts as signed in when it carries exactly this value.
    site.interfaceToken = token;
    return site;
}

struct Call {
    const char* path;
    // An empty body means that PostsOf writes one for each post it asks for.
    std::string body;
    const char* posts; // where the reply holds its items, each {"post":...}
};

// Tests pick the post detail call as calls[3], so its place in the array matters.
const Call calls[] = {
    {"/v2.0/blogHomePage.api", "method=getPostLists&offset=0&limit=20&blogdomain=paid.lofter.com",
     "posts"},
    {"/v1.1/postCollection.api", "method=getCollectionDetail&collectionid=5&offset=0", "items"},
    {"/v1.1/batchdata.api", "method=favorites&blogdomain=paid.lofter.com&offset=0&limit=20",
     "items"},
    {"/oldapi/post/detail.api", "", "posts"}, // the body names the post, see PostsOf
};

class SignedIn : public ::testing::Test {
  protected:
    // The posts a call gives, by permalink.
    std::map<QString, QJsonObject> PostsOf(const Call& call, const httplib::Headers& headers) {
        std::map<QString, QJsonObject> posts;
        const Blog& blog = site.blogs[0];
        // A call with a fixed body is sent once. The detail call gives one post at a time, so it
        // is sent for posts 0 and 1; the third post is never asked for that way.
        for (std::size_t i = 0; i < (call.body.empty() ? 2 : 1); ++i) {
            const std::string body = call.body.empty() ? "targetblogid=3001&postid=" +
                                                             std::to_string(PostId(blog.posts[i]))
                                                       : call.body;
            const auto reply =
                client.Post(call.path + query, headers, body, "application/x-www-form-urlencoded");
            // A missing reply or one that isn't JSON is reported and skipped, which leaves its
            // posts out of the map for the caller to notice.
            const auto json = reply ? Json(reply->body) : std::nullopt;
            EXPECT_TRUE(json) << call.path;
            if (!json)
                continue;
            // Keyed by permalink, so the tests don't depend on the order in which a call lists its
            // posts.
            for (const QJsonValue item : (*json)["response"][call.posts].toArray())
                posts[item["post"]["permalink"].toString()] = item["post"].toObject();
        }
        return posts;
    }

    QString permalink(std::size_t post) const {
        return QString::fromStdString(site.blogs[0].posts[post].permalink);
    }

    const Site site = PaidSite();
    FakeLofter server{site};
    httplib::Client client{HostOf(server)};
};

TEST_F(SignedIn, EveryCallGivesABoughtExtraToTheTokensBearerOnly) {
    // The token may come in either header, and a wrong value in one doesn't spoil the right one in
    // the other. Header names match in any case, but the value must match whole: a "Bearer "
    // before it or an "x" after it is refused.
    const struct {
        httplib::Headers headers;
        bool signedIn;
    } cases[] = {
        {{}, false},
        {{{"lofter-phone-login-auth", token}}, true},
        {{{"Authorization", token}}, true},
        {{{"LOFTER-PHONE-LOGIN-AUTH", token}}, true},
        {{{"Authorization", "wrong"}, {"lofter-phone-login-auth", token}}, true},
        {{{"Authorization", "Bearer " + token}}, false},
        {{{"lofter-phone-login-auth", token + "x"}}, false},
        {{{"Cookie", "LOFTER-PHONE-LOGIN-AUTH=" + token}}, false}, // a header, not a cookie
    };
    for (const auto& c : cases) {
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(call.path) + (c.signedIn ? " signed in" : ""));
            // Not const, because operator[] on a map adds an empty object for a missing key. The
            // first two posts are therefore asserted to be present before they are looked at. The
            // third may be absent, as in the favorites call, and then passes as having no
            // returnContent.
            std::map<QString, QJsonObject> posts = PostsOf(call, c.headers);
            ASSERT_TRUE(posts.contains(permalink(0)) && posts.contains(permalink(1)));
            EXPECT_EQ(posts[permalink(0)].contains("returnContent"), c.signedIn);
            EXPECT_FALSE(posts[permalink(1)].contains("returnContent")) << "not bought";
            EXPECT_FALSE(posts[permalink(2)].contains("returnContent")) << "no extra";
        }
    }
    // Nobody is signed in to a site without a token, whatever the headers.
    server.edit([](Site& served) { served.interfaceToken.clear(); });
    // An empty header value must not pass for a match with the now empty token.
    EXPECT_FALSE(
        PostsOf(calls[3], {{"Authorization", ""}})[permalink(0)].contains("returnContent"));
    // The token that worked before the edit no longer signs anyone in.
    EXPECT_FALSE(
        PostsOf(calls[3], {{"Authorization", token}})[permalink(0)].contains("returnContent"));
}

TEST_F(SignedIn, RequestsKeepTheSignInHeadersTheyCarried) {
    client.Post("/newapi/tagPosts.json" + query, {{"lofter-phone-login-auth", token}},
                "tag=t&offset=0", "application/x-www-form-urlencoded");
    // A value that signs nobody in is recorded just the same, since the record keeps what was
    // sent.
    client.Post("/oldapi/post/detail.api" + query, {{"Authorization", "other"}}, "postid=1",
                "application/x-www-form-urlencoded");
    client.Get("/paid/view");
    const std::vector<RequestRecord> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].loginAuth, token);
    EXPECT_EQ(requests[0].authorization, "");
    EXPECT_EQ(requests[1].loginAuth, "");
    EXPECT_EQ(requests[1].authorization, "other");
    // The joined text is empty only if both headers are, so one comparison covers the two.
    EXPECT_EQ(requests[2].loginAuth + requests[2].authorization, "");
}

// The extra's pictures are files of their own below the post, named like the post's photo links.
TEST_F(SignedIn, ReturnContentNamesTheExtrasPicturesAndText) {
    const QJsonObject post = PostsOf(calls[3], {{"Authorization", token}})[permalink(0)];
    const QJsonArray returned = post["returnContent"].toArray();
    ASSERT_EQ(returned.size(), 1);
    EXPECT_EQ(returned[0]["content"].toString(), "<p>买到的 &amp; 彩蛋</p>");
    const QJsonArray links = Nested(returned[0]["images"]).array();
    ASSERT_EQ(links.size(), 2);
    const Blog& blog = site.blogs[0];
    // Files in this folder are numbered from 1 and take their extension from the picture, so the
    // png and the jpg of PaidSite become 1.png and 2.jpg.
    const std::string folder = "img/paid/" + blog.posts[0].permalink + "/extra/";
    const struct {
        const char* file;
        std::size_t size;
        std::string signature;
    } expected[] = {{"1.png", 3000, "\x89PNG"}, {"2.jpg", 4000, "\xff\xd8"}};
    for (qsizetype i = 0; i < links.size(); ++i) {
        const QString orign = links[i]["orign"].toString();
        // Cutting each link at its "?" leaves the address of the file; all four links must share
        // it and may differ in what follows.
        for (const char* field : {"raw", "middle", "small"})
            EXPECT_TRUE(links[i][field].toString().startsWith(orign.section('?', 0, 0)));
        EXPECT_EQ(orign.section('?', 0, 0).toStdString(),
                  server.baseUrl() + folder + expected[i].file);
        const auto whole = client.Get("/" + folder + expected[i].file);
        // The link with its query still on gives the reduced picture, a quarter of the size: 750
        // bytes for the first and 1000 for the second. Starting one character before the end of
        // the base address keeps the leading slash of the path.
        const auto reduced = client.Get(orign.mid(server.baseUrl().size() - 1).toStdString());
        ASSERT_TRUE(whole && reduced);
        EXPECT_EQ(whole->status, 200);
        EXPECT_EQ(whole->body.size(), expected[i].size);
        EXPECT_EQ(whole->body.rfind(expected[i].signature, 0), 0u);
        EXPECT_EQ(reduced->body.size(), expected[i].size / 4);
    }
    // The post's own picture stays where it was, and an extra without that picture is none.
    EXPECT_EQ(client.Get("/" + PicturePath(blog, blog.posts[0], 0))->body.size(),
              blog.posts[0].pictures[0].size);
    // The bought extra has two pictures, so there is no third, and the last post has no extra at
    // all.
    for (const std::string& path :
         {folder + "3.jpg", "img/paid/" + blog.posts[2].permalink + "/extra/1.jpg"})
        EXPECT_EQ(client.Get("/" + path)->status, 404) << path;
    // Three posts with one picture each; counting the extras' three pictures as well would give
    // six.
    EXPECT_EQ(server.pictureUrls(true).size(), 3u) << "the extras are not the posts' pictures";
}

} // namespace
