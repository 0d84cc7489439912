// The pages are read here with the core's own marker routines, so that what the server sends is
// checked in the shape the listing and the picture extraction take apart.

#include "fakelofter.h"
#include "support.h"

#include "model/textutils.h"

#include <httplib.h>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace fakelofter;

// Asks for an uncompressed reply, so that body sizes can be compared with Content-Length.
const httplib::Headers identity = {{"Accept-Encoding", "identity"}};
const httplib::Headers gzipped = {{"Accept-Encoding", "gzip, deflate"}};

// The fields stay text as cut from the reply; the time is its digits, not a number.
struct Listed {
    QString time;
    QString title;
    QString permalink;
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void. If loading fails, the
// error is reported and an empty site is returned, so the server can still be built.
Site Demo() {
    std::string error;
    auto site = LoadSite(FAKE_LOFTER_DEMO, error);
    EXPECT_TRUE(site) << error;
    return site.value_or(Site{});
}

// The posts of an archive reply, read as the listing reads them.
std::vector<Listed> ReadReply(const QString& reply) {
    QStringList pieces;
    SplitText(reply, ".blogId=", pieces);
    std::vector<Listed> posts;
    // Starts at 1 because the first piece is what stands before the first marker. A reply without
    // any post thus gives an empty list.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        Listed post;
        post.time = ExtractBetween(piece, ".time=", ";", EXTRACT_CONSUME);
        post.title = ExtractBetween(piece, ".title=\"", "\"", EXTRACT_CONSUME);
        post.permalink = ExtractBetween(piece, ".permalink=\"", "\"", EXTRACT_CONSUME);
        // The third demo post takes this way: its title is empty, and "雨天的散步" comes from
        // noticeLinkTitle.
        if (post.title.isEmpty())
            post.title = ExtractBetween(piece, "noticeLinkTitle=\"", "\"", EXTRACT_CONSUME);
        post.title = DecodeUnicodeEscapes(post.title);
        posts.push_back(post);
    }
    return posts;
}

// gtest builds a new fixture for each test, so hit counts and recorded requests start from nothing
// and an edit of the site doesn't reach the next test. The client is declared after the server
// because it needs the server's address.
class FakeLofterServer : public ::testing::Test {
  protected:
    // Paths are given without the leading slash, which is added here.
    httplib::Result Get(const std::string& path, const httplib::Headers& headers = identity) {
        return client.Get(("/" + path).c_str(), headers);
    }

    // Dereferences the result, so a reply must have arrived.
    static QString Text(const httplib::Result& result) { return Decoded(result->body); }

    QString Title(const std::string& path, const httplib::Headers& headers = identity) {
        QString text = Text(Get(path, headers));
        return ExtractBetween(text, "<title>", "</title>", EXTRACT_CONSUME);
    }

    // Posts to the demo blog's address whatever the id. The blog is chosen by the id in the body,
    // which is how the tests ask for the guarded blog 100002 or for an unknown one.
    httplib::Result Archive(const std::string& id, std::int64_t before, int count,
                            const httplib::Headers& headers = identity) {
        return client.Post("/demo/dwr/call/plaincall/ArchiveBean.getArchivePostByTime.dwr", headers,
                           ArchiveBody(id, before, count), "text/plain");
    }

    FakeLofter server{Demo()};
    httplib::Client client{HostOf(server)};
};

TEST_F(FakeLofterServer, ArchivePageGivesTitleAndBlogIdAfterIt) {
    QString text = Text(Get("demo/view"));
    EXPECT_EQ(ExtractBetween(text, "<title>", "</title>", EXTRACT_CONSUME), "归档 - 春日手帖");
    EXPECT_EQ(ExtractBetween(text, "blogId=", "\"", EXTRACT_CONSUME), "100001");
    EXPECT_EQ(server.count(Hit::ArchivePage), 1);
    // Asked after the count was checked, so this request has no part in it.
    EXPECT_EQ(Get("nosuchblog/view")->status, 404);
}

TEST_F(FakeLofterServer, PagesAreGzippedOnlyWhenAskedAndSwitchedOn) {
    const auto compressed = Get("demo/view", gzipped);
    EXPECT_EQ(compressed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_TRUE(compressed->has_header("Content-Length"));
    EXPECT_NE(compressed->body.find("<title>"), std::string::npos) << "the client inflates it";

    const auto plain = Get("demo/view");
    EXPECT_EQ(plain->get_header_value("Content-Length"), std::to_string(plain->body.size()));
    // Searches the value of every header, so a plain reply may not mention gzip anywhere, not just
    // in Content-Encoding.
    for (const auto& [name, value] : plain->headers)
        EXPECT_EQ(value.find("gzip"), std::string::npos) << name;

    // With the option off, even a client that offers gzip gets a plain reply.
    server.edit([](Site& site) { site.options.gzip = false; });
    EXPECT_FALSE(Get("demo/view", gzipped)->has_header("Content-Encoding"));
}

TEST_F(FakeLofterServer, ArchiveCallPagesByTimeAndCountNewestFirst) {
    const struct {
        std::int64_t before;
        int count;
        // The last four characters of each permalink; the loop puts the common start before them,
        // so "0003" stands for 186a1_1a2b0003.
        std::vector<std::string> permalinks;
    } cases[] = {
        {1800000000000, 50, {"0001", "0002", "0003", "0004"}},
        {1699996400000, 50, {"0003", "0004"}}, // strictly older than the boundary
        {1800000000000, 2, {"0001", "0002"}},
        {1699989200000, 50, {}},
    };
    // The newest demo post is at 1700000000000, so the boundary 1800000000000 lets all four
    // through and the count of 2 then keeps the newest two. 1699996400000 lies one hour before the
    // newest post and leaves two; 1699989200000 lies three hours before it and leaves none.
    for (const auto& c : cases) {
        const auto reply = Archive("100001", c.before, c.count);
        ASSERT_TRUE(reply);
        const std::vector<Listed> posts = ReadReply(Text(reply));
        ASSERT_EQ(posts.size(), c.permalinks.size()) << c.before << " " << c.count;
        for (std::size_t i = 0; i < posts.size(); ++i)
            EXPECT_EQ(posts[i].permalink.toStdString(), "186a1_1a2b" + c.permalinks[i]);
    }
    // The call that found no posts is counted as well.
    EXPECT_EQ(server.count(Hit::ArchiveCall), 4);
}

TEST_F(FakeLofterServer, ArchiveReplyCarriesTimesTitlesAndTheServiceNoise) {
    // Asked for with gzip, so the checks below also show that a compressed reply is restored in
    // full, from its first line to its last.
    const QString reply = Text(Archive("100001", 1800000000000, 50, gzipped));
    const std::vector<Listed> posts = ReadReply(reply);
    // Must stop the test on a mismatch, since the posts are indexed below.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].time, "1700000000000");
    EXPECT_EQ(posts[0].title, "樱花与猫");
    // Two posts share this title and both must be listed.
    EXPECT_EQ(posts[1].title, "樱花与猫");
    EXPECT_EQ(posts[2].title, "雨天的散步") << "an empty title is read from noticeLinkTitle";
    // The extraction ends at the first quote, even one written as \", so the title keeps the
    // single backslash before it and loses what follows.
    EXPECT_EQ(posts[3].title, "Tokyo & 东京 \\") << "an escaped quote ends the title";
    EXPECT_FALSE(reply.contains("樱花")) << "titles travel as \\u escapes";
    EXPECT_TRUE(reply.startsWith("//#DWR-INSERT\r\n//#DWR-REPLY\r\nvar s0={};"));
    // The callback names one variable for each post, s0 to s3; with no posts its list is empty, as
    // the next test shows.
    EXPECT_TRUE(reply.endsWith("dwr.engine._remoteHandleCallback('1','0',[s0,s1,s2,s3]);\r\n"));
}

TEST_F(FakeLofterServer, ArchiveCallWithoutPostsForAnUnknownIdOrABadBody) {
    // An unknown id gets a well-formed reply with an empty list, not an error page.
    const QString unknown = Text(Archive("424242", 1800000000000, 50));
    EXPECT_FALSE(unknown.contains(".blogId="));
    EXPECT_TRUE(unknown.endsWith("dwr.engine._remoteHandleCallback('1','0',[]);\r\n"));

    // Posted directly because Archive() builds its body with ArchiveBody, from an id, a time and a
    // count; this one has just the id.
    const auto bad = client.Post("/demo/dwr/call/plaincall/ArchiveBean.getArchivePostByTime.dwr",
                                 "c0-param0=number:100001", "text/plain");
    EXPECT_FALSE(QString::fromStdString(bad->body).contains(".blogId="));
}

TEST_F(FakeLofterServer, PostPageHoldsThePicturesBetweenTheContentMarkers) {
    const auto page = Get("demo/post/186a1_1a2b0001");
    // In the page source the ampersands of the picture address are escaped as &amp;. The picture
    // test requests the same address with plain ones.
    EXPECT_NE(page->body.find("?imageView&amp;thumbnail=500x0&amp;"), std::string::npos);
    QString text = Text(page);
    // Counted before the text is cut down, so that pictures outside the content area are included.
    // The comparison with 3 below proves that the cuts had something to remove.
    const qsizetype allPictures = CountOf(text, "<img src=\"");

    // The text is narrowed from both sides: past the opening of the content block, past the link
    // to the archive page, then cut at the notice title. Dropping the front first keeps an earlier
    // "/view" link or end marker in the page from being taken for the right one.
    SkipPast("div class=\"content", true, text);
    SkipPast("/view\"", true, text);
    CutAt("class=\"nctitle", text);
    QStringList pieces;
    SplitText(text, "<img src=\"", pieces);
    std::vector<std::string> offered;
    // Each piece after the first begins with an address, which runs up to the closing quote.
    for (qsizetype i = 1; i < pieces.size(); ++i)
        offered.push_back(pieces[i].left(pieces[i].indexOf('"')).toStdString());

    // The list begins with the first post's three pictures, so the comparison checks their number,
    // order and full addresses.
    const std::vector<std::string> all = server.pictureUrls(false);
    EXPECT_EQ(offered, std::vector<std::string>(all.begin(), all.begin() + 3));
    EXPECT_GT(allPictures, 3) << "no pictures outside the content area";
    EXPECT_EQ(Get("demo/post/nosuchpost")->status, 404);
}

TEST_F(FakeLofterServer, PicturesKeepSizeSignatureRefererAndStatus) {
    const std::string referer = server.blogUrl("demo") + "post/186a1_1a2b0001";
    const std::string post1 = "img/demo/186a1_1a2b0001/";
    const std::string resized = "?imageView&thumbnail=500x0&quality=96&stripmeta=0";
    const struct {
        std::string path;
        std::string referer;
        int status;
        std::size_t size;
        std::string signature;
    } cases[] = {
        {post1 + "1.jpg", referer, 200, 154000, "\xff\xd8"},
        {post1 + "1.jpg" + resized, referer, 200, 38500, "\xff\xd8"},
        {post1 + "3.png", referer, 200, 61000, "\x89PNG"},
        {"img/demo/186a1_1a2b0002/1.jpg", referer, 200, 72000, "\x89PNG"},
        {"img/demo/186a1_1a2b0002/2.gif", referer, 200, 23000, "GIF8"},
        {"img/demo/186a1_1a2b0004/1.bmp", referer, 200, 30000, "BM"},
        {"img/secret/" + Demo().blogs[1].posts[0].permalink + "/1.jpg", "", 200, 80000, "\xff\xd8"},
        {post1 + "1.jpg", "", 403, 0, ""},
        {post1 + "1.jpg", "http://elsewhere.example/post/1", 403, 0, ""},
        {"img/demo/186a1_1a2b0003/2.jpg", referer, 404, 0, ""},
        {post1 + "9.jpg", referer, 404, 0, ""},
        {post1 + "1.png", referer, 404, 0, ""},
    };
    // A resized picture has a quarter of the bytes and the same signature: 154000 / 4 = 38500. The
    // name doesn't settle the content, since 1.jpg of post 0002 starts as a PNG. The same demo
    // picture is given with a blog page as referer but refused with none or a foreign one, while
    // the guarded blog's picture is given without any. A wrong number or a wrong extension is a
    // 404.
    for (const auto& c : cases) {
        httplib::Headers headers = identity;
        // An empty entry means that no Referer header is sent at all.
        if (!c.referer.empty())
            headers.emplace("Referer", c.referer);
        const auto reply = Get(c.path, headers);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, c.status) << c.path << " from " << c.referer;
        // Size and signature are placeholders in the refused and missing cases, so just the status
        // is compared.
        if (c.status != 200)
            continue;
        EXPECT_EQ(reply->body.size(), c.size) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(c.size));
        // rfind from position 0 can match only at the very start, so 0 means that the body begins
        // with the signature.
        EXPECT_EQ(reply->body.rfind(c.signature, 0), 0u) << c.path;
    }
    // Seven cases end in 200; the resized one is counted apart, which leaves six.
    EXPECT_EQ(server.count(Hit::Picture), 6);
    EXPECT_EQ(server.count(Hit::ReducedPicture), 1);
    EXPECT_EQ(server.count(Hit::Refused), 3);
    const std::vector<RequestRecord> requests = server.requests();
    // Requests are recorded in the order they came, so index 1 is the resized picture, with its
    // query kept in the target.
    EXPECT_EQ(requests[1].target, "/" + post1 + "1.jpg" + resized);
    EXPECT_EQ(requests[1].referer, referer);
}

TEST_F(FakeLofterServer, GuardedBlogOpensAfterSignIn) {
    const std::string cookie = "LOFTER_SESS=fake-session-100002";
    EXPECT_EQ(Title("secret/view"), "登录 - LOFTER");
    // A cookie with the right name but a wrong value is treated like no cookie.
    EXPECT_EQ(Title("secret/view", {{"Cookie", "LOFTER_SESS=guess"}}), "登录 - LOFTER");
    // The call goes to the demo blog's address, yet it is guarded, because the id in its body
    // belongs to the guarded blog. With the two pages above it makes the three guarded hits.
    EXPECT_FALSE(Text(Archive("100002", 1800000000000, 50)).contains(".blogId="));
    EXPECT_EQ(server.count(Hit::Guarded), 3);

    const auto signIn = Get("login");
    EXPECT_EQ(signIn->get_header_value("Set-Cookie"), cookie + "; Path=/; Max-Age=31536000");

    // The session cookie stands second, so the server has to find it among others in one header.
    const httplib::Headers signedIn = {{"Cookie", "theme=dark; " + cookie}};
    EXPECT_EQ(Title("secret/view", signedIn), "归档 - 只给登录用户看");
    EXPECT_EQ(ReadReply(Text(Archive("100002", 1800000000000, 50, signedIn))).size(), 1u);
}

TEST_F(FakeLofterServer, PacedAndDelayedRepliesArriveWhole) {
    server.edit([](Site& site) {
        // At this rate the 61000 bytes take roughly a quarter of a second. The test doesn't
        // measure the time; it checks that sending in paces loses nothing and that the announced
        // length still holds.
        site.options.rateKBps = 256;
        site.options.delayMs = 20;
    });
    // The server's bare base address is enough as a referer for a demo picture.
    const auto reply = Get("img/demo/186a1_1a2b0001/3.png", {{"Referer", server.baseUrl()}});
    EXPECT_EQ(reply->body.size(), 61000u);
    EXPECT_EQ(reply->get_header_value("Content-Length"), "61000");
}

TEST_F(FakeLofterServer, EditedSiteIsServedAtTheSameAddress) {
    server.edit([](Site& site) {
        Post post;
        post.title = "新的一篇";
        post.permalink = "186a1_1a2b0009";
        // One hour after the demo's newest post, so inserting it at the front keeps the list
        // newest first.
        post.time = 1700003600000;
        post.pictures.resize(2);
        site.blogs[0].posts.insert(site.blogs[0].posts.begin(), post);
    });
    const std::vector<Listed> posts = ReadReply(Text(Archive("100001", 1800000000000, 50)));
    ASSERT_EQ(posts.size(), 5u);
    EXPECT_EQ(posts[0].title, "新的一篇");
    EXPECT_EQ(Get("demo/post/186a1_1a2b0009")->status, 200);
    // The demo's 9 pictures, the 5 of the novel blog and the new post's 2.
    EXPECT_EQ(server.pictureUrls(true).size(), 16u);
}

} // namespace
