// Liked posts as albums: the signed-in user's likes through the web's remote call, a blog's
// public likes through the interface.
#include "interfacesourcetest.h"

#include <algorithm>

namespace {

using LikesTest = InterfaceSourceTest;

// Forty blogs of seven posts each.
fakelofter::Site ManyBlogs() {
    // Names run from b0 to b39 and ids from 6000 to 6039. That makes 280 posts of one picture
    // each, enough for 250 different likes.
    fakelofter::Site site;
    for (int i = 0; i < 40; ++i)
        site.blogs.push_back(
            Generated("b" + std::to_string(i), std::to_string(6000 + i), 7, 1, {}));
    return site;
}

// The post's "blog/permalink", as the stand-in's likes name it.
std::string Liked(const fakelofter::Site& site, int blog, int post) {
    // Both indexes must lie within the site; nothing checks them here.
    return site.blogs[size_t(blog)].name + '/' +
           site.blogs[size_t(blog)].posts[size_t(post)].permalink;
}

// Field 4 of a printed line is the album's page address. Reading with value() gives an empty text
// for a line or field that is not there, so a short output fails the comparison instead of
// crashing the test.
QString PageOf(const CliRun& run, int line) {
    return QString::fromUtf8(run.out).split(u'\n').value(line).split(u'\t').value(4);
}

TEST_F(LikesTest, MyLikesListInPagesOfAHundredAndDownloadWithoutPostPages) {
    fakelofter::Site site = ManyBlogs();
    site.me = fakelofter::Me{.cookie = "LOFTER_SESS=me", .likes = {}};
    // Walks across the blogs first, then on to their next posts: like 41 is b1's post 1, and like
    // 249 is b9's post 6, the last of its seven. No pair repeats, so 250 likes must give 250
    // albums.
    for (int i = 0; i < 250; ++i)
        site.me->likes.push_back(Liked(site, i % 40, i / 40));
    Serve(site);
    const QString cookies = CookieFile("LOFTER_SESS=me");

    const CliRun listed = Cli({"list", Base() + "like", "--cookies", cookies});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(Lines(listed).size(), 250);
    // 250 likes take pages of 100, 100 and 50. Checked here because the later runs add their own
    // calls to the same counter.
    EXPECT_EQ(server->count(fakelofter::Hit::FavCall), 3);
    const CliRun withSlash = Cli({"list", Base() + "like/", "--cookies", cookies});
    EXPECT_EQ(withSlash.exitCode, 0) << withSlash.err.toStdString();
    EXPECT_EQ(withSlash.out, listed.out);
    // Newest like first.
    EXPECT_EQ(
        PageOf(listed, 0),
        Base() + QString::fromStdString(site.me->likes[0]).replace(u'/', QStringLiteral("/post/")));

    const CliRun run = Cli({"download", Base() + "like", "--cookies", cookies, "--to", saves.path(),
                            "--album-prefix", "?4 "});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The counters cover the two listings and the download together: the pictures came with the
    // likes, so no post was asked for by itself.
    EXPECT_EQ(server->count(fakelofter::Hit::PostPage), 0);
    EXPECT_EQ(server->count(fakelofter::Hit::DetailCall), 0);
    const QStringList files = Saved(saves.path());
    EXPECT_EQ(files.size(), 250);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("我的喜欢/b")))
        << files.first().toStdString();
}

TEST_F(LikesTest, MyLikesWithoutTheLoginSayHowToSignIn) {
    fakelofter::Site site = ManyBlogs();
    // One like is there to be listed, so the empty output below comes from the missing cookie and
    // not from an empty list.
    site.me = fakelofter::Me{.cookie = "LOFTER_SESS=me", .likes = {Liked(site, 0, 0)}};
    Serve(site);
    const CliRun run = Cli({"list", Base() + "like"});
    // 3 is the exit code for a needed sign-in, apart from the 1 of other failures.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("--cookies")) << run.err.toStdString();
}

TEST_F(LikesTest, ABlogsPublicLikesAreListedThroughTheInterface) {
    fakelofter::Site site = ManyBlogs();
    // Starts at b1, so the blog does not like its own posts. With 30 likes i / 39 stays 0: they
    // are the first posts of b1 to b30.
    for (int i = 0; i < 30; ++i)
        site.blogs[0].likes.push_back(Liked(site, 1 + i % 39, i / 39));
    // The hidden list is not empty, so the failure below can come only from its being private.
    site.blogs[1].likes = {Liked(site, 0, 0)};
    site.blogs[1].likesPublic = false;
    Serve(site);

    const CliRun listed = Cli({"list", "--likes", Base() + "b0/"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(Lines(listed).size(), 30);
    // Counted before the download, which has to list the likes again.
    EXPECT_EQ(server->count(fakelofter::Hit::LikesCall), 2);
    EXPECT_EQ(
        PageOf(listed, 0),
        Base() +
            QString::fromStdString(site.blogs[0].likes[0]).replace(u'/', QStringLiteral("/post/")));

    const CliRun run = Cli({"download", "--likes", Base() + "b0/", "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Saved(saves.path()).size(), 30);

    const CliRun hidden = Cli({"list", "--likes", Base() + "b1/"});
    EXPECT_EQ(hidden.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(hidden.err).contains(QStringLiteral("没有公开")))
        << hidden.err.toStdString();

    // A blog that does not exist is told apart from one that hides its likes: same exit code, but
    // the message names the blog.
    const CliRun unknown = Cli({"list", "--likes", Base() + "nosuch/"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(unknown.err).contains(QStringLiteral("博客nosuch不存在")))
        << unknown.err.toStdString();
}

// The login cookie of the phone app reaches the interface as its sign-in header: a bought extra's
// pictures come after the post's own, in its album; without the sign-in the extra is absent,
// and nothing fails.
TEST_F(LikesTest, ABoughtExtraIsSavedWithItsPostWhenSignedIn) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("blog", "7001", 3, 2, {}));
    // Two extra pictures on a bought extra and, on the next post, one on an extra not bought: only
    // the first may add files.
    site.blogs[0].posts[0].extra =
        fakelofter::Extra{.pictures = {{}, {}}, .content = "<p>彩蛋</p>", .bought = true};
    site.blogs[0].posts[1].extra =
        fakelofter::Extra{.pictures = {{}}, .content = "<p>未买</p>", .bought = false};
    site.interfaceToken = "tok-123";
    Serve(site);
    const QString blog = Base() + "blog/";

    // Without the cookie just the posts' own pictures arrive, 3 posts of 2, and the run still
    // counts as a success.
    const CliRun unsigned_ = Cli({"download", blog, "--source", "app", "--to", saves.path()});
    EXPECT_EQ(unsigned_.exitCode, 0) << unsigned_.err.toStdString();
    EXPECT_EQ(Saved(saves.path()).size(), 6);

    // A folder of its own, so the six files of the run before are not counted again.
    QTemporaryDir signedSaves;
    const QString cookies = CookieFile("LOFTER-PHONE-LOGIN-AUTH=tok-123");
    const CliRun run = Cli(
        {"download", blog, "--source", "app", "--cookies", cookies, "--to", signedSaves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList files = Saved(signedSaves.path());
    EXPECT_EQ(files.size(), 8);
    // Counts files by folder: the section drops the last part of the path, so "a/b/1.jpg" counts
    // for "a/b".
    QMap<QString, int> perAlbum;
    for (const QString& file : files)
        ++perAlbum[file.section(u'/', 0, -2)];
    QList<int> counts = perAlbum.values();
    // The map orders its counts by folder name; sorting them largest first frees the check from
    // the names. 4 is the first post's 2 pictures and its extra's 2, and the other albums keep 2
    // each.
    std::sort(counts.begin(), counts.end(), std::greater<>());
    EXPECT_EQ(counts, QList<int>({4, 2, 2})) << files.join(' ').toStdString();
    int signedCalls = 0;
    // The records also hold the calls of the run without a sign-in, so the test asks for some
    // signed calls, not for every call to be signed.
    for (const fakelofter::RequestRecord& request : server->requests()) {
        if (request.hit == fakelofter::Hit::ApiCall && request.loginAuth == "tok-123")
            ++signedCalls;
    }
    EXPECT_GT(signedCalls, 0);
}

} // namespace
