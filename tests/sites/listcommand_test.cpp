#include "fakelofter.h"
#include "support/runcli.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two posts in three share one title, so 80 of 120 albums would clash if names were not made
// unique. Times fall by a second per post, which makes p_1 the newest and the first line expected.
fakelofter::Site BlogOf(int posts) {
    fakelofter::Blog blog;
    blog.name = "blog";
    blog.title = "长博客";
    blog.id = "4242";
    for (int i = 1; i <= posts; ++i) {
        fakelofter::Post post;
        post.title = i % 3 ? "同一个标题" : "标题 " + std::to_string(i);
        post.permalink = "p_" + std::to_string(i);
        post.time = 1700000000000LL - i * 1000LL;
        blog.posts.push_back(post);
    }
    fakelofter::Site site;
    site.blogs.push_back(blog);
    return site;
}

TEST(ListCommand, PrintsOneLinePerAlbumWithUniqueNames) {
    fakelofter::FakeLofter server(BlogOf(120));
    QTemporaryDir dir;
    const CliRun run = RunCli({"list", QString::fromStdString(server.blogUrl("blog"))}, dir.path());

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 120);
    QSet<QString> names;
    for (const QString& line : lines)
        names.insert(line.split(u'\t').value(1));
    EXPECT_EQ(names.size(), 120);
    // The fields are number, name, picture count, a field left empty here, and page address. The
    // count reads as unknown in this listing.
    EXPECT_EQ(lines.first().split(u'\t'),
              QStringList({"0001", "同一个标题", "未知", "",
                           QString::fromStdString(server.blogUrl("blog")) + "post/p_1"}));
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("获取相册列表完成，共120个")));
}

TEST(ListCommand, AnAddressThatIsNoBlogPrintsTheMessageAndFails) {
    fakelofter::FakeLofter server(BlogOf(1));
    QTemporaryDir dir;
    const CliRun run =
        RunCli({"list", QString::fromStdString(server.baseUrl()) + "nosuchblog/"}, dir.path());

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("归档页")));
}

// The service may answer a guarded blog with its sign-in form itself, status 200.
TEST(ListCommand, TheSignInFormInPlaceOfTheArchiveIsTheSignInWall) {
    fakelofter::Site site = BlogOf(3);
    site.blogs[0].cookie = "NTES_SESS=abc";
    fakelofter::FakeLofter server(site);
    QTemporaryDir dir;
    const CliRun run = RunCli({"list", QString::fromStdString(server.blogUrl("blog"))}, dir.path());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("需要登录")));
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("--cookies FILE"));
    // The command line has no menu to point at.
    EXPECT_FALSE(QString::fromUtf8(run.err).contains(QStringLiteral("菜单")));
    EXPECT_FALSE(QString::fromUtf8(run.err).contains(QStringLiteral("<登录>")));
    // One guarded answer is enough: the command does not ask again.
    EXPECT_EQ(server.count(fakelofter::Hit::Guarded), 1);
}

// A blog behind the sign-in wall: the command says so and ends with 3; a cookie file exported
// from a browser lets it through, whichever side of the verb it stands, and is never written.
TEST(ListCommand, ACookieFileOpensABlogBehindTheSignInWall) {
    fakelofter::Site site = BlogOf(60);
    site.blogs[0].cookie = "NTES_SESS=abc";
    // Here the wall is a redirect, the other way a blog can be guarded; the exit code must be the
    // same 3.
    site.blogs[0].loginRedirect = true;
    fakelofter::FakeLofter server(site);
    QTemporaryDir dir;
    const QString blog = QString::fromStdString(server.blogUrl("blog"));

    const CliRun refused = RunCli({"list", blog}, dir.path());
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("需要登录")));
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains("--cookies"));

    const QString cookies = dir.filePath("exported.txt");
    const QByteArray file = "# Netscape HTTP Cookie File\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\t0\tNTES_SESS\tabc\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\tsoon\tbroken\tx\n"
                            "not a cookie\n";
    QFile out(cookies);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    for (const QStringList& args : {QStringList{"--cookies", cookies, "list", blog},
                                    QStringList{"list", blog, "--cookies", cookies}}) {
        const CliRun run = RunCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Each album line ends with a line break, so the breaks count the albums.
        EXPECT_EQ(QString::fromUtf8(run.out).count(u'\n'), 60);
        const QString err = QString::fromUtf8(run.err);
        EXPECT_TRUE(err.contains("line 3")) << err.toStdString();
        EXPECT_TRUE(err.contains("line 4")) << err.toStdString();
    }
    QFile in(cookies);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), file);
    // The imported cookies are this run's: the program's own cookie file stays as it was.
    EXPECT_FALSE(QFile::exists(dir.filePath("cookies.txt")));

    // A missing cookie file ends with 2, before the sign-in wall could give its 3.
    EXPECT_EQ(RunCli({"list", blog, "--cookies", dir.filePath("missing.txt")}, dir.path()).exitCode,
              2);
}

} // namespace
