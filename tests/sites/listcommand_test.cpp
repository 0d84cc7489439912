#include "fakelofter.h"
#include "support/runcli.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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

} // namespace
