// The phone app's calls beside the blog listing: one post, a tag's posts across the blogs (its
// orders, its cap and its months), a collection, the private posts each withholds, and the
// failures that exercise a client's error handling.

#include "fakelofter.h"
#include "support.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

using namespace fakelofter;

// The query that Caller adds to a path unless a test passes its own, such as an empty one.
const std::string product = "?product=lofter-android-7.9.10";
const std::string listPath = "/v2.0/blogHomePage.api";
const std::string detailPath = "/oldapi/post/detail.api";
const std::string tagPath = "/newapi/tagPosts.json";
const std::string collectionPath = "/v1.1/postCollection.api";
const std::string likesPath = "/v1.1/batchdata.api";
// The space is deliberate test data: Encoded sends it as %20, and one case below writes it as "+".
const std::string walkTag = "春日 散步";

// A form value as the app sends it, percent-encoded UTF-8.
std::string Encoded(const std::string& text) {
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// Takes both ids as text, so that the refusal cases can send empty, negative or non-numeric ones.
std::string DetailBody(const std::string& blogId, const std::string& postId) {
    return "targetblogid=" + blogId + "&postid=" + postId;
}

// The call wants the post's decimal number, not its permalink.
std::string DetailBody(const Blog& blog, const Post& post) {
    return DetailBody(blog.id, std::to_string(PostId(post)));
}

// An empty postYm asks for no month, which is how most tests list a tag whole.
std::string TagBody(const std::string& tag, std::int64_t offset, const std::string& type = "new",
                    const std::string& postYm = "") {
    return "tag=" + Encoded(tag) + "&type=" + type + "&offset=" + std::to_string(offset) +
           "&recentDay=0&range=0&protectedFlag=0&postTypes=&postYm=" + postYm +
           "&firstpermalink=&style=0";
}

// The limit is passed with its "&limit=" so that a case can leave the field out altogether by
// giving an empty string.
std::string CollectionBody(const std::string& id, std::int64_t offset,
                           const std::string& limit = "&limit=50") {
    return "method=getCollectionDetail&collectionid=" + id + "&offset=" + std::to_string(offset) +
           limit + "&order=0";
}

// The status an envelope carries: meta.status in the older calls', code in the newer ones'.
int EnvelopeStatus(const QJsonObject& json) {
    // A status that is missing or no number becomes -1. A default of 0 would pass for success in
    // the newer envelope.
    return json.contains("meta") ? json["meta"]["status"].toInt(-1) : json["code"].toInt(-1);
}

std::string EnvelopeMessage(const QJsonObject& json) {
    return (json.contains("meta") ? json["meta"]["msg"] : json["msg"]).toString().toStdString();
}

// Whether an envelope says that all is well: meta.status 200, or code 0.
bool Served(const QJsonObject& json) {
    // An empty object, which Caller::json returns when there is no usable reply, has no meta and
    // reads as code -1, so it does not count as served.
    return EnvelopeStatus(json) == (json.contains("meta") ? 200 : 0);
}

// Posts as the tests name them: "blog/permalink", or "private" for one that a call withholds.
using Names = std::vector<std::string>;

// Builds the expected side of a comparison. It must give the same strings as the overload for
// replies, and a private post gives up its name but keeps its place in the list.
std::string NameOf(const Blog& blog, const Post& post) {
    return post.isPrivate ? "private" : blog.name + "/" + post.permalink;
}

// A post of a reply with the blogInfo beside it, named as above; a null post is a withheld one.
std::string NameOf(const QJsonValue& blogInfo, const QJsonValue& post) {
    // The blogInfo is not looked at here, so a withheld post is named alike whatever the reply
    // says beside it.
    if (post.isNull())
        return "private";
    return (blogInfo["blogName"].toString() + "/" + post["permalink"].toString()).toStdString();
}

// A tag's listing walked from offset 0 until -1: what it listed and the offsets it called.
struct Walk {
    // In listing order over all pages, with "private" where a post was withheld.
    Names names;
    // One entry for each call, so its size is also the number of calls made.
    std::vector<qint64> offsets;
};

// Calls one server's interface.
class Caller {
  public:
    // The client is made once and used for all calls of the test, so the server must outlive the
    // calls made through it.
    explicit Caller(const FakeLofter& server)
        : client_(HostOf(server)) {}

    // Returns the raw result without checking it, for the tests that expect an HTTP error or a
    // body that is not JSON.
    httplib::Result post(const std::string& path, const std::string& body,
                         const std::string& query = product) {
        return client_.Post(path + query, body, "application/x-www-form-urlencoded");
    }

    // The JSON of a reply that must come as JSON with HTTP 200.
    QJsonObject json(const std::string& path, const std::string& body,
                     const std::string& query = product) {
        const auto reply = post(path, body, query);
        EXPECT_TRUE(reply) << body;
        // The function returns a value, so it cannot use ASSERT, which needs a void function. An
        // empty object lets the caller's own comparisons fail without reading an empty result.
        if (!reply)
            return {};
        EXPECT_EQ(reply->status, 200) << body;
        const auto json = Json(reply->body);
        EXPECT_TRUE(json) << body << " gave " << reply->body;
        // A body that did not parse has already failed the check above and goes on as an empty
        // object.
        return json.value_or(QJsonObject{});
    }

    // Follows the offsets that the server hands out instead of computing them. With 25 posts and
    // ten to a page it calls 0, 10 and 20, and the third reply's -1 ends it.
    Walk tag(const std::string& tag, const std::string& type = "new",
             const std::string& postYm = "") {
        Walk walk;
        // The limit of 200 calls stops a listing that keeps handing out offsets, which would
        // otherwise hang the test.
        for (qint64 offset = 0; offset != -1 && walk.offsets.size() < 200;) {
            walk.offsets.push_back(offset);
            const QJsonObject reply = json(tagPath, TagBody(tag, offset, type, postYm));
            EXPECT_EQ(reply["code"].toInt(-1), 0) << tag << " at " << offset;
            const QJsonObject data = reply["data"].toObject();
            for (const QJsonValue item : data["list"].toArray())
                walk.names.push_back(NameOf(item["blogInfo"], item["postData"]["postView"]));
            // A reply without an offset ends the walk as -1 does, so a broken reply cannot make it
            // ask for the same page again.
            offset = data["offset"].toInteger(-1);
        }
        return walk;
    }

    // The blog listing's posts by permalink, as it sends them.
    std::map<QString, QJsonObject> listing(const Blog& blog) {
        // One call must hold the whole blog, as no further page is asked for. The limit of 200
        // leaves room for the largest blog here, which has 120 posts.
        const QJsonObject reply =
            json(listPath,
                 "method=getPostLists&offset=0&limit=200&blogdomain=" + blog.name + ".lofter.com");
        std::map<QString, QJsonObject> posts;
        for (const QJsonValue entry : reply["response"]["posts"].toArray())
            posts[entry["post"]["permalink"].toString()] = entry["post"].toObject();
        return posts;
    }

  private:
    httplib::Client client_;
};

// A call that the meta envelope refuses, with nothing in its response.
struct Refusal {
    // The whole form as sent, so that a case can leave out a field or send nothing.
    std::string body;
    // The envelope's status, not the HTTP one.
    int status;
    const char* message;
};

// Goes through Caller::json, which also expects HTTP 200: these refusals are told in the envelope
// alone. A reply with no response field passes too, since it reads as an empty object.
void ExpectRefused(Caller& caller, const std::string& path, const Refusal& refusal) {
    const QJsonObject reply = caller.json(path, refusal.body);
    EXPECT_EQ(EnvelopeStatus(reply), refusal.status) << refusal.body;
    EXPECT_EQ(EnvelopeMessage(reply), refusal.message) << refusal.body;
    EXPECT_EQ(reply["response"].toObject(), QJsonObject{}) << refusal.body;
}

// Three blogs chosen so that their posts mix in one tag and fill several pages of a collection.
// The test library makes a new fixture for each test, so the server's counts start anew and edits
// to its options do not reach the next test.
class InterfaceCalls : public ::testing::Test {
  protected:
    // Positions in Site::blogs, so they must follow the order in which Blogs adds the blogs.
    static constexpr std::size_t spring = 0, autumn = 1, album = 2; // the blogs

    static Site Blogs() {
        Site site;
        Blog blog = GeneratedBlog("spring", "701", 25, 2);
        // The even posts 0 to 24, 13 of the 25. The odd ones stay without tags, which shows that a
        // listing picks by tag.
        for (std::size_t i = 0; i < blog.posts.size(); i += 2)
            blog.posts[i].tags = {walkTag};
        // Posts 0 and 2 get a second tag, for a listing of exactly two posts and for the check
        // that "cat" does not match "Cat".
        blog.posts[0].tags.push_back("Cat");
        blog.posts[2].tags.push_back("Cat");
        // The type changes but the two pictures stay, so the orders by picture count still place
        // this post among the others of its blog.
        blog.posts[2].type = PostType::Text;
        // This post carries the tag, so a listing has to withhold it in the middle of a page
        // instead of skipping it.
        blog.posts[4].isPrivate = true;
        site.blogs.push_back(blog);

        // Half an hour after each post of spring, so that the blogs' posts alternate.
        blog = GeneratedBlog("autumn", "702", 12, 1);
        // The smaller time puts autumn's post i right behind spring's post i in a newest-first
        // list. Equal times would leave the order of the two blogs to a tie.
        for (Post& post : blog.posts) {
            post.tags = {walkTag};
            post.time -= 1800000;
        }
        // Autumn's newest post has no pictures: it must come last when pictures decide the order,
        // and its summary must have no first picture.
        blog.posts[0].pictures.clear();
        site.blogs.push_back(blog);

        // 120 posts make two full pages of fifty and one of twenty.
        blog = GeneratedBlog("album", "703", 120, 1);
        blog.posts[10].isPrivate = true;
        // nullopt stands for all of the blog's posts. The second collection names its own in the
        // order 5, 1, 3, which is neither by age nor by number, so a server that sorted them would
        // be noticed.
        blog.collections.push_back({9001, "全部", "说明 & \"引号\"", "相册,全部", std::nullopt});
        blog.collections.push_back(
            {9002, "三篇", "", "",
             Names{blog.posts[5].permalink, blog.posts[1].permalink, blog.posts[3].permalink}});
        site.blogs.push_back(blog);
        return site;
    }

    const Blog& blog(std::size_t index) const { return site.blogs[index]; }

    // The order of these three members matters: the server is built from the site and the caller
    // from the server's address. They are destroyed in reverse, so the client goes before the
    // server.
    const Site site = Blogs();
    FakeLofter server{site};
    Caller caller{server};
};

// Compares the whole post object of the two calls, so a field that one of them gains, loses or
// writes differently fails here.
TEST_F(InterfaceCalls, DetailGivesThePostAsTheBlogListingDoes) {
    const struct {
        std::size_t blog;
        std::size_t post;
        std::string query; // the call's query after its path
    } cases[] = {
        {spring, 0, product}, // a photo post with tags
        {spring, 2, product}, // a text post
        {spring, 1, ""},      // no tags; the path without its query
        {autumn, 0, product}, // no pictures
        {album, 119, product},
    };
    for (const auto& c : cases) {
        const Post& post = blog(c.blog).posts[c.post];
        SCOPED_TRACE(post.permalink);
        const QJsonObject reply = caller.json(detailPath, DetailBody(blog(c.blog), post), c.query);
        // The meta object must hold these two fields and no others.
        EXPECT_EQ(reply["meta"].toObject(), (QJsonObject{{"status", 200}, {"msg", ""}}));
        const QJsonArray posts = reply["response"]["posts"].toArray();
        ASSERT_EQ(posts.size(), 1);
        const QJsonObject detail = posts[0]["post"].toObject();
        // A permalink that the listing lacks gives an empty object from the map, and the
        // comparison then fails.
        EXPECT_EQ(detail, caller.listing(blog(c.blog))[QString::fromStdString(post.permalink)]);
        QStringList tags;
        // The lists are compared in order, so the tags must come as the post has them.
        for (const std::string& tag : post.tags)
            tags.append(QString::fromStdString(tag));
        EXPECT_EQ(detail["tagList"].toVariant().toStringList(), tags);
    }
    // The listing calls made in the loop must not be counted as detail calls.
    EXPECT_EQ(server.count(Hit::DetailCall), static_cast<int>(std::size(cases)));
}

TEST_F(InterfaceCalls, DetailWithholdsAPrivatePostAndKnowsNoOtherId) {
    const Blog& owner = blog(spring);
    // A post of spring's that autumn's fewer posts have no number for.
    const std::string postId = std::to_string(PostId(owner.posts[20]));
    // A private post that exists under its blog gets 4403. The others, from another blog's post to
    // a missing field, get the same 4404 and so do not tell the client which part was wrong.
    const Refusal cases[] = {
        {DetailBody(owner, owner.posts[4]), 4403, "内容不可见"},
        {DetailBody(owner.id, "123"), 4404, "内容不存在"},
        {DetailBody(blog(autumn).id, postId), 4404, "内容不存在"}, // another blog's post
        {DetailBody("799", postId), 4404, "内容不存在"},
        {DetailBody("abc", postId), 4404, "内容不存在"},
        {DetailBody(owner.id, "-1"), 4404, "内容不存在"},
        {DetailBody(owner.id, ""), 4404, "内容不存在"},
        {"postid=" + postId, 4404, "内容不存在"},
        {"", 4404, "内容不存在"},
    };
    for (const Refusal& refusal : cases)
        ExpectRefused(caller, detailPath, refusal);
}

TEST_F(InterfaceCalls, TagListsEachTaggedPostOfEveryBlogOnceNewestFirstTenACall) {
    // Spring's even posts, each half an hour before one of autumn's; the private one keeps its
    // place.
    Names expected;
    // Round 0 adds spring 0 and autumn 0, round 1 adds autumn 1 alone, and from round 12 on
    // spring's even posts stand alone. That makes 13 + 12 = 25 names, the seventh of them
    // "private" for spring 4.
    for (std::size_t i = 0; i < 25; ++i) {
        if (i % 2 == 0)
            expected.push_back(NameOf(blog(spring), blog(spring).posts[i]));
        if (i < 12)
            expected.push_back(NameOf(blog(autumn), blog(autumn).posts[i]));
    }
    const Walk walk = caller.tag(walkTag);
    // Pages of 10, 10 and 5. The third reply already says -1, so no fourth call is made to find
    // the end.
    EXPECT_EQ(walk.offsets, (std::vector<qint64>{0, 10, 20}));
    EXPECT_EQ(walk.names, expected);
    EXPECT_EQ(server.count(Hit::TagCall), 3);
    // The server keeps the body as it was sent, still percent-encoded.
    EXPECT_EQ(server.requests().back().body, TagBody(walkTag, 20));
}

// The tag list gives a picture post's summary and its first picture only, at the address the
// blog listing gives it, on whichever store the listing names.
TEST_F(InterfaceCalls, TagGivesThePostsFirstPictureAsTheBlogListingDoes) {
    // Runs once with both address options off and once with both on. The expected address is taken
    // from the blog listing in the same round, so no address is written out here.
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent);
        // Changes the running server, so the same fixture serves both rounds.
        server.edit([recent](Site& served) {
            served.options.apiRetiredRaw = recent;
            served.options.apiMarkedOrign = recent;
            served.options.tagPageSize = 100;
        });
        std::map<QString, QJsonObject> listed = caller.listing(blog(spring));
        // The permalinks of the two blogs differ, so merging loses no post, and one map can answer
        // for items of either blog.
        listed.merge(caller.listing(blog(autumn)));
        const QJsonObject page = caller.json(tagPath, TagBody(walkTag, 0));
        const QJsonArray items = page["data"]["list"].toArray();
        // 13 posts of spring and 12 of autumn, which fit on one page now that a page holds 100.
        ASSERT_EQ(items.size(), 25);
        for (const QJsonValue item : items) {
            const QJsonObject view = item["postData"]["postView"].toObject();
            // A null postView reads as an empty object. Without this step the lookup below would
            // throw for the missing permalink.
            if (view.isEmpty())
                continue; // the private post
            // A post that the listing does not have makes at() throw, which fails the test.
            const QJsonObject post = listed.at(view["permalink"].toString());
            SCOPED_TRACE(view["permalink"].toString().toStdString());
            for (const char* field :
                 {"id", "blogId", "title", "digest", "type", "publishTime", "tagList"})
                EXPECT_EQ(view[field], post[field]) << field;
            EXPECT_EQ(item["blogInfo"], post["blogInfo"]);
            // Fields that the tag list must leave out, so a client cannot take the summary for the
            // full post.
            for (const char* field : {"photoLinks", "content", "images", "embed", "blogInfo"})
                EXPECT_FALSE(view.contains(field)) << field;
            // Spring's text post stops here: it has been checked as a summary, while the picture
            // fields below are for type 2.
            if (post["type"].toInt() != 2)
                continue;
            const QJsonArray links = Nested(post["photoLinks"]).array();
            // The default of -1 keeps a missing count apart from a true 0, which autumn's newest
            // post must give.
            EXPECT_EQ(view["photoCount"].toInt(-1), links.size());
            EXPECT_EQ(view.contains("firstImage"), !links.isEmpty());
            if (!links.isEmpty()) {
                // The object must hold orign and nothing else, with the address of the first of
                // the listing's pictures.
                EXPECT_EQ(view["firstImage"].toObject(),
                          (QJsonObject{{"orign", links[0]["orign"]}}));
            }
        }
    }
}

TEST_F(InterfaceCalls, TagTypesOtherThanNewListTheMostPicturesFirst) {
    server.edit([](Site& served) { served.options.tagPageSize = 100; });
    // Taken from the server itself, as an earlier test already checks this order against the
    // fixture.
    const Names newest = caller.tag(walkTag).names;
    // Spring's posts have two pictures, autumn's one, its newest none.
    Names popular;
    // Among posts with equally many pictures the newer comes first, so each blog keeps its own
    // order here.
    for (std::size_t i = 0; i < 25; i += 2)
        popular.push_back(NameOf(blog(spring), blog(spring).posts[i]));
    // Starts at 1 because autumn 0 has lost its pictures and is added last.
    for (std::size_t i = 1; i < 12; ++i)
        popular.push_back(NameOf(blog(autumn), blog(autumn).posts[i]));
    popular.push_back(NameOf(blog(autumn), blog(autumn).posts[0]));

    // An empty type and "hot" list as "new" does. The names are held by reference, so both lists
    // have to outlive the table.
    const struct {
        std::string type;
        const Names& names;
    } cases[] = {{"new", newest},   {"", newest},       {"hot", newest},   {"date", popular},
                 {"week", popular}, {"month", popular}, {"total", popular}};
    for (const auto& c : cases)
        EXPECT_EQ(caller.tag(walkTag, c.type).names, c.names) << c.type;
    // A call of the tag alone, as the app's older versions make it.
    const QJsonObject bare = caller.json(tagPath, "tag=" + Encoded(walkTag));
    // No type, offset or month is sent. The call must fall back to the first page, which holds all
    // 25 posts.
    EXPECT_EQ(bare["data"]["list"].toArray().size(), 25);
}

TEST_F(InterfaceCalls, TagFormErrorsAndTagsNobodyUses) {
    // Code 400 goes with a missing or empty tag, an offset that is negative or no number, and a
    // month that is not a valid year and month. A tag that nobody has, or an offset past the end,
    // is no error: it gives an empty list and -1.
    const struct {
        std::string body;
        int code;
        int items;
        qint64 next;
    } cases[] = {
        {"type=new&offset=0", 400, 0, 0},
        {TagBody("", 0), 400, 0, 0},
        {"tag=" + Encoded(walkTag) + "&offset=x", 400, 0, 0},
        {"tag=" + Encoded(walkTag) + "&offset=-1", 400, 0, 0},
        {TagBody(walkTag, 0, "new", "202313"), 400, 0, 0},
        {TagBody(walkTag, 0, "new", "2023"), 400, 0, 0},
        {TagBody("没有人用的标签", 0), 0, 0, -1},
        {TagBody("cat", 0), 0, 0, -1}, // tags match case and all
        {TagBody("春日", 0), 0, 0, -1},
        {TagBody("Cat", 0), 0, 2, -1},
        {TagBody(walkTag, 100), 0, 0, -1},
        {"tag=%E6%98%A5%E6%97%A5+%E6%95%A3%E6%AD%A5&offset=10", 0, 10, 20}, // "+" for the space
    };
    for (const auto& c : cases) {
        const QJsonObject reply = caller.json(tagPath, c.body);
        EXPECT_EQ(reply["code"].toInt(-1), c.code) << c.body;
        EXPECT_EQ(EnvelopeMessage(reply), c.code == 400 ? "参数错误" : "") << c.body;
        const QJsonObject data = reply["data"].toObject();
        // A refused call must have empty data, so there is no list or offset left to check.
        if (c.code != 0) {
            EXPECT_EQ(data, QJsonObject{}) << c.body;
            continue;
        }
        EXPECT_EQ(data["list"].toArray().size(), c.items) << c.body;
        // The default is -2 because -1 is a real answer here, the end of the listing.
        EXPECT_EQ(data["offset"].toInteger(-2), c.next) << c.body;
    }
}

// The service stops a tag near its first thousand posts, whatever the order.
TEST(TagCap, TheListingStopsAtTheCap) {
    Site site;
    // 1005 posts are five more than the default cap lets through. They have no pictures, so the
    // order by picture count ties throughout and falls back to newest first, and one expected list
    // serves both types.
    site.blogs.push_back(GeneratedBlog("many", "801", 1005, 0));
    Names newest;
    for (Post& post : site.blogs[0].posts) {
        post.tags = {"多"};
        newest.push_back(NameOf(site.blogs[0], post));
    }
    FakeLofter server(site);
    Caller caller(server);
    // With a cap of 1000 and pages of 500, the second page reaches the cap and says -1, so 1000 is
    // not called. With 0 there is no cap, and a third call at 1000 brings the last 5. A cap of 25
    // cuts the third page of ten to 5.
    const struct {
        std::optional<std::size_t> cap; // nullopt: the default
        std::size_t pageSize;
        std::vector<qint64> offsets;
        std::size_t listed;
    } cases[] = {
        {std::nullopt, 500, {0, 500}, 1000},
        {0, 500, {0, 500, 1000}, 1005},
        {25, 10, {0, 10, 20}, 25},
        {7, 10, {0}, 7},
        {1, 1, {0}, 1},
    };
    for (const auto& c : cases) {
        // The default is read from ServeOptions, but the first case expects 1000 posts, so
        // changing the default means changing that row too.
        const std::size_t cap = c.cap.value_or(ServeOptions().tagCap);
        SCOPED_TRACE(cap);
        server.edit([&c, cap](Site& served) {
            served.options.tagCap = cap;
            served.options.tagPageSize = c.pageSize;
        });
        for (const std::string type : {"new", "total"}) {
            const Walk walk = caller.tag("多", type);
            EXPECT_EQ(walk.offsets, c.offsets) << type;
            // The capped listing must be the start of the full one, in the same order.
            EXPECT_EQ(walk.names, Names(newest.begin(), newest.begin() + c.listed)) << type;
        }
        // A client that asks at the cap by itself, without having been given that offset, gets the
        // end of the listing and no further posts.
        if (cap > 0) {
            const QJsonObject past = caller.json(tagPath, TagBody("多", cap));
            EXPECT_TRUE(past["data"]["list"].toArray().isEmpty());
            EXPECT_EQ(past["data"]["offset"].toInteger(-2), -1);
        }
    }
}

// A month is China's (UTC+8), and it is sliced before the cap and the pages.
TEST(TagMonth, PostYmListsTheMonthsPostsOnlyUnlessIgnored) {
    Site site;
    Blog blog = GeneratedBlog("months", "811", 5, 1);
    // Newest first, in pairs one millisecond apart at the turn of a month. Cutting months by UTC
    // would put post 0 into November and post 2 into October.
    const std::int64_t times[] = {
        1701360000000, // 2023-12-01 00:00:00.000 in China, 16:00 UTC the day before
        1701359999999, // 2023-11-30 23:59:59.999
        1698768000000, // 2023-11-01 00:00:00.000, 2023-10-31 16:00 UTC
        1698767999999, // 2023-10-31 23:59:59.999
        1698767999998, // the same month, without the tag
    };
    // Post 4 shares October with post 3 but has another tag, so it must appear in no case, not
    // even where the month is ignored.
    for (std::size_t i = 0; i < blog.posts.size(); ++i) {
        blog.posts[i].time = times[i];
        blog.posts[i].tags = {i < 4 ? "月" : "别的"};
    }
    site.blogs.push_back(blog);
    FakeLofter server(site);
    Caller caller(server);
    // Turns positions in the blog into expected names, so the table below can be read as post
    // numbers.
    const auto names = [&blog](std::initializer_list<std::size_t> posts) {
        Names out;
        for (std::size_t post : posts)
            out.push_back(NameOf(blog, blog.posts[post]));
        return out;
    };
    // November with a cap of 1 lists post 1. Were the cap applied first, it would keep post 0 of
    // December, and nothing would be left for November. Pages of 1 show that the offsets count
    // within the month. When the month is ignored, the malformed "2023-1" is not refused either,
    // and the cap still holds.
    const struct {
        std::string postYm;
        bool ignoresMonth;
        std::size_t cap;
        std::size_t pageSize;
        Names listed;
    } cases[] = {
        {"202310", false, 1000, 10, names({3})},
        {"202311", false, 1000, 10, names({1, 2})},
        {"202312", false, 1000, 10, names({0})},
        {"202309", false, 1000, 10, {}},
        {"", false, 1000, 10, names({0, 1, 2, 3})},
        {"202311", false, 1, 10, names({1})},
        {"202311", false, 1000, 1, names({1, 2})},
        {"202310", true, 1000, 10, names({0, 1, 2, 3})},
        {"2023-1", true, 1000, 10, names({0, 1, 2, 3})},
        {"202310", true, 2, 10, names({0, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.postYm + (c.ignoresMonth ? " ignored" : ""));
        server.edit([&c](Site& served) {
            served.options.tagIgnoresMonth = c.ignoresMonth;
            served.options.tagCap = c.cap;
            served.options.tagPageSize = c.pageSize;
        });
        EXPECT_EQ(caller.tag("月", "new", c.postYm).names, c.listed);
    }
}

TEST_F(InterfaceCalls, CollectionPagesByFiftyInItsOrder) {
    const Blog& owner = blog(album);
    Names oldest; // the collection of all posts
    // The fixture keeps posts newest first, and a collection of all posts runs the other way
    // round, so the list is built from the back.
    for (auto post = owner.posts.rbegin(); post != owner.posts.rend(); ++post)
        oldest.push_back(NameOf(owner, *post));
    const Names three = {NameOf(owner, owner.posts[5]), NameOf(owner, owner.posts[1]),
                         NameOf(owner, owner.posts[3])};
    // A limit that is missing, 0, unreadable or above fifty gives pages of fifty, while 30 and 2
    // are taken as they are. An offset of 150, past the 120 posts, gives an empty page and no
    // error.
    const struct {
        std::string id;
        std::string limit; // as the body gives it
        std::vector<std::int64_t> offsets;
        std::vector<int> pages; // items per call
        const Names& names;
    } cases[] = {
        {"9001", "&limit=50", {0, 50, 100, 150}, {50, 50, 20, 0}, oldest},
        {"9001", "", {0, 50, 100}, {50, 50, 20}, oldest},
        {"9001", "&limit=200", {0, 50, 100}, {50, 50, 20}, oldest},
        {"9001", "&limit=0", {0, 50, 100}, {50, 50, 20}, oldest},
        {"9001", "&limit=x", {0, 50, 100}, {50, 50, 20}, oldest},
        {"9001", "&limit=30", {0, 30, 60, 90}, {30, 30, 30, 30}, oldest},
        {"9002", "&limit=2", {0, 2}, {2, 1}, three},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + c.limit);
        Names listed;
        for (std::size_t call = 0; call < c.offsets.size(); ++call) {
            const QJsonObject reply =
                caller.json(collectionPath, CollectionBody(c.id, c.offsets[call], c.limit));
            // Stops the test at a refused call, since the checks below would just repeat the
            // failure field by field.
            ASSERT_EQ(EnvelopeStatus(reply), 200);
            const QJsonObject response = reply["response"].toObject();
            EXPECT_EQ(response["collection"]["id"].toInteger(), std::stoll(c.id));
            // The count is of the whole collection, not of the page: 3 on both pages of the
            // collection with a limit of 2.
            EXPECT_EQ(response["collection"]["postCount"].toInt(),
                      static_cast<int>(c.names.size()));
            EXPECT_EQ(response["blogInfo"]["blogName"].toString(), "album");
            const QJsonArray items = response["items"].toArray();
            EXPECT_EQ(items.size(), c.pages[call]);
            // Album's post 10 is private. Its item has a null post and is named "private", as in
            // the expected list, so it takes up a place on its page.
            for (const QJsonValue item : items)
                listed.push_back(NameOf(item["post"]["blogInfo"], item["post"]));
        }
        // The pages of each case add up to the whole collection, 120 or 3, so this compares all of
        // its posts and their order across the page borders.
        EXPECT_EQ(listed, Names(c.names.begin(), c.names.begin() + listed.size()));
    }
    const QJsonObject first = caller.json(collectionPath, CollectionBody("9001", 0));
    // The object is compared whole. The quotes and the ampersand in the description must come
    // through unchanged.
    EXPECT_EQ(first["response"]["collection"].toObject(),
              (QJsonObject{{"id", 9001},
                           {"name", "全部"},
                           {"description", "说明 & \"引号\""},
                           {"tags", "相册,全部"},
                           {"postCount", 120}}));
    // The first item is the oldest post, and it must equal the blog listing's object field for
    // field.
    const QJsonObject post = first["response"]["items"][0]["post"].toObject();
    EXPECT_EQ(post, caller.listing(owner)[post["permalink"].toString()]);
}

TEST_F(InterfaceCalls, CollectionUnknownOrUnreadable) {
    // An id that is unknown, unreadable or missing gives 4404. A wrong or missing method, or an
    // offset that is no number, gives 400 even though the collection exists.
    const Refusal cases[] = {
        {CollectionBody("9999", 0), 4404, "合集不存在"},
        {CollectionBody("abc", 0), 4404, "合集不存在"},
        {CollectionBody("", 0), 4404, "合集不存在"},
        {"method=getCollectionDetail&offset=0", 4404, "合集不存在"},
        {"method=getCollection&collectionid=9001&offset=0", 400, "参数错误"},
        {"collectionid=9001&offset=0", 400, "参数错误"},
        {"method=getCollectionDetail&collectionid=9001&offset=x", 400, "参数错误"},
    };
    for (const Refusal& refusal : cases)
        ExpectRefused(caller, collectionPath, refusal);
    // Refused calls are counted like served ones, including those with a wrong or missing method.
    EXPECT_EQ(server.count(Hit::CollectionCall), static_cast<int>(std::size(cases)));
}

// A small site that every call can be asked about, and a well formed call of each kind.
class FailingCalls : public ::testing::Test {
  protected:
    // One tag on all posts, one collection and one like, so that each of the four kinds of call
    // has something to list when nothing fails.
    static Site Small() {
        Site site;
        site.blogs.push_back(GeneratedBlog("small", "901", 3, 1));
        Blog& blog = site.blogs.back();
        for (Post& post : blog.posts)
            post.tags = {"t"};
        blog.collections.push_back({1, "c", "", "", std::nullopt});
        // A liked post is named by its blog's name and its permalink with a slash between.
        blog.likes = {"small/" + blog.posts[0].permalink};
        return site;
    }

    struct Call {
        std::string path;
        std::string body;
        // The counter that must rise when this call is made.
        Hit hit;
    };
    // Builds the site anew to learn the post's number. That fits the server of the test because
    // Small gives the same ids each time.
    static Call CallOf(AppCall call) {
        const Blog blog = Small().blogs[0];
        switch (call) {
        case AppCall::Detail:
            return {detailPath, DetailBody(blog, blog.posts[0]), Hit::DetailCall};
        case AppCall::Tag:
            return {tagPath, TagBody("t", 0), Hit::TagCall};
        case AppCall::Collection:
            return {collectionPath, CollectionBody("1", 0), Hit::CollectionCall};
        case AppCall::Likes:
            // Likes leaves the switch for the return at the end, so the function has a return on
            // every path.
            break;
        }
        return {likesPath, "method=favorites&blogdomain=small.lofter.com&offset=0&limit=20",
                Hit::LikesCall};
    }
};

TEST_F(FailingCalls, EachModeBreaksItsCallInItsOwnWay) {
    // Status500 and Http429 fail in the HTTP status and bring no JSON. Envelope and Busy keep HTTP
    // 200 and put 500 or 429 into the JSON, and Html sends a page where JSON is due. With no
    // failure the tag call's envelope says 0 where the others say 200.
    const struct {
        AppCall call;
        CallFailure failure;
        int httpStatus;
        std::optional<int> envelope; // nullopt: no JSON
        const char* message;
    } cases[] = {
        {AppCall::Detail, CallFailure::None, 200, 200, ""},
        {AppCall::Tag, CallFailure::None, 200, 0, ""},
        {AppCall::Collection, CallFailure::None, 200, 200, ""},
        {AppCall::Detail, CallFailure::Status500, 500, std::nullopt, ""},
        {AppCall::Tag, CallFailure::Html, 200, std::nullopt, ""},
        {AppCall::Detail, CallFailure::Envelope, 200, 500, "服务器错误"},
        {AppCall::Tag, CallFailure::Envelope, 200, 500, "服务器错误"},
        {AppCall::Collection, CallFailure::Envelope, 200, 500, "服务器错误"},
        {AppCall::Likes, CallFailure::None, 200, 200, ""},
        {AppCall::Likes, CallFailure::Envelope, 200, 500, "服务器错误"},
        {AppCall::Likes, CallFailure::Status500, 500, std::nullopt, ""},
        {AppCall::Detail, CallFailure::Busy, 200, 429, "请求过于频繁，请稍后再试"},
        {AppCall::Tag, CallFailure::Busy, 200, 429, "请求过于频繁，请稍后再试"},
        {AppCall::Collection, CallFailure::Http429, 429, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Puts the two enum values into one number for the failure message, the call in front and
        // the failure as the last digit.
        SCOPED_TRACE(static_cast<int>(c.call) * 10 + static_cast<int>(c.failure));
        Site site = Small();
        site.options.callFailures[c.call] = c.failure;
        // A new server for each case, so that the count below is 1 and a failure that wears off
        // starts from its first call.
        FakeLofter server(site);
        Caller caller(server);
        const Call call = CallOf(c.call);
        const auto reply = caller.post(call.path, call.body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.httpStatus);
        EXPECT_EQ(server.count(call.hit), 1);
        const auto json = Json(reply->body);
        // Both ways are checked: a failure without JSON must not parse as an object. Stopping here
        // also keeps the lines below from reading an envelope status that the case does not have.
        ASSERT_EQ(json.has_value(), c.envelope.has_value()) << reply->body;
        if (json) {
            EXPECT_EQ(EnvelopeStatus(*json), *c.envelope);
            EXPECT_EQ(EnvelopeMessage(*json), c.message);
            EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
        } else if (c.failure == CallFailure::Http429) {
            EXPECT_EQ(reply->get_header_value("Retry-After"), "1");
            EXPECT_EQ(reply->body, "");
            EXPECT_EQ(reply->get_header_value("Content-Length"), "0");
        } else {
            // Covers Status500 and Html, which both send a page and differ in the HTTP status.
            EXPECT_NE(reply->body.find("<html>"), std::string::npos) << reply->body;
        }
    }
}

// The busy failures refuse the first calls of their kind only; the other calls are served.
TEST_F(FailingCalls, BusyCallsAreServedOnceTheFirstOnesWereRefused) {
    // The default refuses two calls. A busyTimes of 0 must refuse none although the failure is
    // set, and 4 shows that the number is used and not just the default.
    const struct {
        AppCall call;
        CallFailure failure;
        std::optional<int> busyTimes; // nullopt: the default
        int refused;
        AppCall other;
    } cases[] = {
        {AppCall::Tag, CallFailure::Busy, std::nullopt, 2, AppCall::Detail},
        {AppCall::Collection, CallFailure::Http429, std::nullopt, 2, AppCall::Tag},
        {AppCall::Detail, CallFailure::Busy, 4, 4, AppCall::Collection},
        {AppCall::Detail, CallFailure::Http429, 0, 0, AppCall::Tag},
        {AppCall::Likes, CallFailure::Busy, std::nullopt, 2, AppCall::Detail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call) * 10 + static_cast<int>(c.failure));
        Site site = Small();
        site.options.callFailures[c.call] = c.failure;
        site.options.busyTimes = c.busyTimes.value_or(site.options.busyTimes);
        FakeLofter server(site);
        Caller caller(server);
        // True when HTTP status and envelope both say that all is well. It is false for Busy
        // because of the envelope and for Http429 because there is no JSON.
        const auto served = [&caller](AppCall kind) {
            const Call call = CallOf(kind);
            const auto reply = caller.post(call.path, call.body);
            const auto json = reply ? Json(reply->body) : std::nullopt;
            return json && reply->status == 200 && Served(*json);
        };
        // Asked before the failing kind, so it shows two things: the other call is not refused,
        // and it does not use up one of the refusals counted below.
        EXPECT_TRUE(served(c.other));
        // With two refusals four calls are made: 0 and 1 must fail, 2 and 3 must be served. The
        // second served call shows that the refusals do not come back.
        for (int i = 0; i < c.refused + 2; ++i)
            EXPECT_EQ(served(c.call), i >= c.refused) << "call " << i;
        // Refused calls count as hits too, here 2 + 2 = 4 with the default.
        EXPECT_EQ(server.count(CallOf(c.call).hit), c.refused + 2);
    }
}

} // namespace
