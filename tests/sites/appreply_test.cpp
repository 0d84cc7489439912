/*
 * Checks how a reply of the app interface becomes an AppPage. ReadAppPage tells what kind of reply
 * it has and turns each post into a title, pictures, a cover and a note; its second argument asks
 * for videos too. The replies are built from byte strings, with Reply putting the envelope around
 * one or more posts. Picture lists are JSON texts inside JSON strings, so they need a second
 * parse, which can fail while the reply around them is sound.
 */
#include "sites/appreply.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Takes the posts as JSON objects already joined by commas. The default offset of -1 is also what
// ReadAppPage gives for an offset it cannot read.
QByteArray Reply(const QByteArray& posts, int offset = -1, int status = 200) {
    return R"({"meta":{"status":)" + QByteArray::number(status) + R"(},"response":{"posts":[)" +
           posts + R"(],"offset":)" + QByteArray::number(offset) + "}}";
}

// One post of each kind, as the interface writes them: picture lists are JSON texts.
const QByteArray photo =
    R"({"post":{"permalink":"a_1","type":2,"title":"照片","blogInfo":{"blogNickName":"春日"},)"
    R"("photoLinks":"[{\"orign\":\"http://i/1.jpg?o\",\"raw\":\"http://i/1.jpg?r\",\"small\":\"http://i/1.jpg?s\"},{\"orign\":\"http://i/2.png?o\"}]"}})";
// The two images differ on purpose: one has its address in double quotes after another attribute
// and with an escaped ampersand, the other in single quotes.
const QByteArray text =
    R"({"post":{"permalink":"a_2","type":1,"title":"","digest":"<p>第一行 &amp; 字</p><p>第二行</p>",)"
    R"("content":"<p><img class=\"x\" src=\"http://i/3.jpg?a=1&amp;b=2\"></p><img src='http://i/4.jpg'>"}})";
const QByteArray answer =
    R"({"post":{"permalink":"a_3","type":5,"title":"问答","images":"[{\"orign\":\"http://i/5.gif\"}]"}})";
const QByteArray video =
    R"({"post":{"permalink":"a_4","type":4,"title":"视频","embed":"{\"originUrl\":\"http://v/6.mp4\"}"}})";
const QByteArray music = R"({"post":{"permalink":"a_6","type":3,"title":"歌"}})";
// Two posts in one constant: the first has a permalink and an unreadable list, the second has no
// permalink.
const QByteArray broken =
    R"({"post":{"permalink":"a_5","type":2,"title":"坏","photoLinks":"[{not json"}},{"post":{"type":2,"title":"无链接"}})";

TEST(ReadAppPage, ReadsEachKindOfPost) {
    const AppPage page = ReadAppPage(
        Reply(photo + "," + text + "," + answer + "," + video + "," + music + "," + broken, 200),
        false);
    ASSERT_EQ(page.kind, AppPage::Posts);
    EXPECT_EQ(page.nextOffset, 200);
    // Only the photo post carries blogInfo, so the name of the page comes from the one post that
    // has it.
    EXPECT_EQ(page.blogNickName, QStringLiteral("春日"));
    // Seven posts go in, as broken holds two; the one without a permalink drops out and six
    // remain, in the order they were sent.
    ASSERT_EQ(page.posts.size(), 6);
    // The raw copy when there is one, else the original without its query; the small copy as
    // the cover.
    EXPECT_EQ(page.posts[0].pictures, QStringList({"http://i/1.jpg?r", "http://i/2.png"}));
    EXPECT_EQ(page.posts[0].cover, QStringLiteral("http://i/1.jpg?s"));
    // No title: the first line of the digest's text.
    EXPECT_EQ(page.posts[1].title, QStringLiteral("第一行 & 字"));
    EXPECT_EQ(page.posts[1].pictures, QStringList({"http://i/3.jpg?a=1&b=2", "http://i/4.jpg"}));
    // No small copy is given here, so the cover is made from the first picture, with the query
    // a=1&b=2 replaced by the one for a thumbnail.
    EXPECT_EQ(page.posts[1].cover, QStringLiteral("http://i/3.jpg?imageView&thumbnail=164x164"));
    EXPECT_EQ(page.posts[2].pictures, QStringList({"http://i/5.gif"}));
    EXPECT_TRUE(page.posts[2].note.isEmpty());
    // Videos only when asked for; a post whose pictures are not taken names its type.
    EXPECT_TRUE(page.posts[3].pictures.isEmpty());
    EXPECT_EQ(page.posts[3].note, QStringLiteral("视频帖子"));
    // The same video post read with videos asked for: its address comes from originUrl inside
    // embed, and the note goes away because there is now something to take.
    const AppPost withVideo = ReadAppPage(Reply(video), true).posts[0];
    EXPECT_EQ(withVideo.pictures, QStringList({"http://v/6.mp4"}));
    EXPECT_TRUE(withVideo.note.isEmpty());
    EXPECT_TRUE(page.posts[4].pictures.isEmpty());
    EXPECT_EQ(page.posts[4].note, QStringLiteral("音乐帖子"));
    // A list that does not parse holds nothing; a post without permalink is left out.
    EXPECT_EQ(page.posts[5].title, QStringLiteral("坏"));
    EXPECT_TRUE(page.posts[5].pictures.isEmpty());
}

// The upload is "raw", on today's store; "orign" may name a marked copy and stands in only
// without its query, where "raw" says nothing.
TEST(ReadAppPage, OffersTheUploadOnTodaysStore) {
    const struct {
        const char* name;
        QByteArray link;
        QString picture;
    } cases[] = {
        {"raw on the old store",
         R"({\"raw\":\"http://nos.netease.com/imglf3/img/a.jpg\",\"orign\":\"http://imglf3.lf127.net/img/m.jpg?w\"})",
         "https://imglf3.lf127.net/img/a.jpg"},
        {"raw below a stand-in",
         R"({\"raw\":\"http://127.0.0.1:9/nos.netease.com/imglf/img/a.jpg\"})",
         "http://127.0.0.1:9/imglf.lf127.net/img/a.jpg"},
        {"empty raw", R"({\"raw\":\" \",\"orign\":\"http://i/o.jpg?w=1\"})", "http://i/o.jpg"},
        {"raw not a string", R"({\"raw\":7,\"orign\":\"http://i/o.jpg?w=1\"})", "http://i/o.jpg"},
        {"no raw", R"({\"orign\":\"//nos.netease.com/imglf5/o.jpg?w=1\"})",
         "https://imglf5.lf127.net/o.jpg"},
    };
    for (const auto& c : cases) {
        // The same link goes into photoLinks of a photo post and into images of an answer post,
        // since both lists must follow the same rules.
        const QByteArray photoPost =
            R"({"post":{"permalink":"p","type":2,"photoLinks":"[)" + c.link + R"(]"}})";
        const QByteArray answerPost =
            R"({"post":{"permalink":"q","type":5,"images":"[)" + c.link + R"(]"}})";
        const AppPage page = ReadAppPage(Reply(photoPost + "," + answerPost), false);
        ASSERT_EQ(page.posts.size(), 2) << c.name;
        EXPECT_EQ(page.posts[0].pictures, QStringList{c.picture}) << c.name;
        EXPECT_EQ(page.posts[1].pictures, QStringList{c.picture}) << c.name;
    }
}

TEST(ReadAppPage, TellsWhatTheReplyIs) {
    // A status other than 200 is an answer with an error, while a reply lacking its status or its
    // posts is no answer at all. The cut reply ends after 40 bytes, inside the key "posts", so its
    // status of 200 was already written and must not be enough.
    const struct {
        const char* name;
        QByteArray reply;
        AppPage::Kind kind;
    } cases[] = {
        {"posts", Reply(photo), AppPage::Posts},
        {"no blog", R"({"meta":{"status":4200,"msg":"博客不存在"},"response":{}})",
         AppPage::NoBlog},
        {"error status", R"({"meta":{"status":500},"response":{}})", AppPage::Failed},
        {"no posts", R"({"meta":{"status":200},"response":{}})", AppPage::NotAnswer},
        {"not json", "<html>登录</html>", AppPage::NotAnswer},
        {"cut short", Reply(photo).left(40), AppPage::NotAnswer},
        {"no meta", R"({"response":{"posts":[]}})", AppPage::NotAnswer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAppPage(c.reply, false).kind, c.kind) << c.name;
}

// Numbers no 64-bit integer holds are unknown; a link without its picture gives no cover.
TEST(ReadAppPage, TakesNoNumberOrCoverItCannotHold) {
    // The largest signed 64-bit value is about 9.22e18, so 9.3e18 is just too large and 1.5e19
    // would fit only an unsigned one. Converting such a double to an integer without a range check
    // is undefined in C++. An unknown offset reads as -1, the other numbers as 0.
    const AppPage page = ReadAppPage(
        R"({"meta":{"status":200},"response":{"offset":1e300,"posts":[{"post":{"permalink":"p",)"
        R"("type":2,"id":-1e99,"blogId":1.5e19,"publishTime":9.3e18,)"
        R"("photoLinks":"[{\"small\":\"s.jpg\"}]"}}]}})",
        false);
    ASSERT_EQ(page.posts.size(), 1);
    const AppPost& post = page.posts[0];
    EXPECT_EQ(page.nextOffset, -1);
    EXPECT_EQ(post.id, 0);
    EXPECT_EQ(post.blogId, 0);
    EXPECT_EQ(post.publishTime, 0);
    EXPECT_TRUE(post.pictures.isEmpty());
    EXPECT_TRUE(post.cover.isEmpty());
}

TEST(AppListRequestBody, AsksForTwoHundredPostsFromTheOffset) {
    EXPECT_EQ(AppListRequestBody(QStringLiteral("someone.lofter.com"), 400),
              "method=getPostLists&offset=400&limit=200&blogdomain=someone.lofter.com");
}

} // namespace
