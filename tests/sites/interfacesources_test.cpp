// Tags, collections and post addresses, listed and downloaded through the phone app's interface
// of the stand-in, by the command line.
#include "interfacesourcetest.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A tag of 1,200 posts, past the service's cap of 1,000: the listing goes on month by month and
// lists every post once, the month shown as it goes.
TEST_F(InterfaceSourceTest, ATagPastTheCapIsListedWholeMonthByMonth) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("many", "5001", 1200, 1, {"风景"}));
    Serve(site);
    const CliRun run = Cli({"list", Base() + "tag/风景"});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = Lines(run);
    ASSERT_EQ(lines.size(), 1200);
    QSet<QString> pages;
    for (const QString& line : lines)
        pages.insert(line.split(u'\t').value(4));
    EXPECT_EQ(pages.size(), 1200);
    EXPECT_TRUE(pages.contains(Base() + "many/post/" +
                               QString::fromStdString(site.blogs[0].posts.back().permalink)));
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("正在获取2023-10的相册")))
        << run.err.toStdString();
}

TEST_F(InterfaceSourceTest, ATagWhoseServiceIgnoresTheMonthEndsIncomplete) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("many", "5001", 1200, 1, {"风景"}));
    site.options.tagIgnoresMonth = true;
    Serve(site);
    const CliRun run = Cli({"list", Base() + "tag/风景"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Lines(run).size(), 1000);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("标签列表不完整")))
        << run.err.toStdString();
}

// A tag across two blogs: every post's pictures come from the call for that post when its album
// downloads; a private post is skipped and counted; "?4" and "?5" name the folders.
TEST_F(InterfaceSourceTest, ATagDownloadsEachPostThroughItsOwnCall) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("one", "5001", 3, 2, {"猫 #日常"}));
    site.blogs.push_back(Generated("two", "5002", 2, 3, {"猫 #日常"}));
    site.blogs[1].posts[0].isPrivate = true;
    Serve(site);
    const QString tag = Base() + "tag/" + QUrl::toPercentEncoding(QStringLiteral("猫 #日常"));
    const CliRun run = Cli({"download", tag, "--to", saves.path(), "--album-prefix", "?4 ?5 "});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(server->count(fakelofter::Hit::DetailCall), 4);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("1篇文章不可见，已跳过")));
    const QStringList files = Saved(saves.path());
    EXPECT_EQ(files.size(), 3 * 2 + 1 * 3) << files.join(' ').toStdString();
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(QStringLiteral("猫 #日常/one的博客 20")) ||
                    file.startsWith(QStringLiteral("猫 #日常/two的博客 20")))
            << file.toStdString();
}

// A collection of 120 posts: three calls list it in its order, with the pictures, so the
// download needs no call per post.
TEST_F(InterfaceSourceTest, ACollectionIsListedByPagesAndDownloadsWithoutCallsPerPost) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("author", "5003", 120, 1, {}));
    site.blogs[0].collections.push_back(
        {.id = 77, .name = "长篇/连载", .description = "", .tags = "", .permalinks = std::nullopt});
    Serve(site);
    const QString address = Base() + "front/blog/collection/share?collectionId=77&incantation=x";

    const CliRun listed = Cli({"list", address});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = Lines(listed);
    ASSERT_EQ(lines.size(), 120);
    // Oldest first, as the collection orders them.
    EXPECT_EQ(lines.first().split(u'\t').value(4),
              Base() + "author/post/" +
                  QString::fromStdString(site.blogs[0].posts.back().permalink));
    EXPECT_EQ(server->count(fakelofter::Hit::CollectionCall), 3);

    const CliRun run = Cli({"download", address, "--to", saves.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(server->count(fakelofter::Hit::DetailCall), 0);
    const QStringList files = Saved(saves.path());
    EXPECT_EQ(files.size(), 120);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("长篇连载/")))
        << files.first().toStdString();
}

// A post's address lists its blog and names its album: the list marks it, the download takes
// it alone unless albums are chosen.
TEST_F(InterfaceSourceTest, APostAddressNamesItsAlbum) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("blog", "5004", 6, 2, {}));
    Serve(site);
    const std::string permalink = site.blogs[0].posts[2].permalink;
    const QString address = Base() + "blog/post/" + QString::fromStdString(permalink);

    const CliRun listed = Cli({"list", address});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList marked = Lines(listed).filter(QStringLiteral("\t*"));
    ASSERT_EQ(marked.size(), 1);
    EXPECT_TRUE(marked.first().contains(QString::fromStdString(permalink)));
    EXPECT_EQ(marked.first().split(u'\t').first(), QStringLiteral("0003"));

    const CliRun run = Cli({"download", address, "--to", saves.path(), "--no-album-folder"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Saved(saves.path()).size(), 2);
}

struct BadCase {
    const char* label;
    std::string path; // below the stand-in's address
    std::optional<fakelofter::CallFailure> tagFailure;
    const char* message;
};

class BadAddressTest : public InterfaceSourceTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadAddressTest, FailsWithAClearMessage) {
    const BadCase& c = GetParam();
    fakelofter::Site site;
    site.blogs.push_back(Generated("blog", "5005", 2, 1, {"标签"}));
    if (c.tagFailure)
        site.options.callFailures[fakelofter::AppCall::Tag] = *c.tagFailure;
    Serve(site);
    const CliRun run = Cli({"list", Base() + QString::fromStdString(c.path)});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.message)))
        << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAddressTest,
    testing::Values(
        // The stand-in's bare address is a blog's, where it serves none.
        BadCase{"noBlogAtTheRoot", "", std::nullopt, "归档页"},
        BadCase{"collectionIdNotANumber", "front/blog/collection/share?collectionId=abc",
                std::nullopt, "不是数字"},
        BadCase{"unknownCollection", "collection/blog/?op=collectionDetail&collectionId=9",
                std::nullopt, "合集不存在"},
        BadCase{"postIdsNotHex", "blog/post/zz_12", std::nullopt, "十六进制"},
        BadCase{"tagCallFails", "tag/标签", fakelofter::CallFailure::Status500, "没有回应"},
        BadCase{"tagReplyNotJson", "tag/标签", fakelofter::CallFailure::Html, "无法识别"},
        BadCase{"tagEnvelopeError", "tag/标签", fakelofter::CallFailure::Envelope, "服务器错误"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.label; });

// The service says it is busy: the listing waits and asks again, and lists the tag whole.
TEST_F(InterfaceSourceTest, ABusyServiceIsWaitedOut) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("blog", "5006", 12, 1, {"标签"}));
    site.options.callFailures[fakelofter::AppCall::Tag] = fakelofter::CallFailure::Busy;
    site.options.busyTimes = 1;
    Serve(site);
    const CliRun run = Cli({"list", Base() + "tag/标签"});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Lines(run).size(), 12);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("访问过于频繁")));
}

// A post's own call fails: its album is a failed album, and the run does not pass for done.
TEST_F(InterfaceSourceTest, ATagAlbumWhoseCallFailsFailsTheRun) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("blog", "5007", 2, 2, {"标签"}));
    site.options.callFailures[fakelofter::AppCall::Detail] = fakelofter::CallFailure::Envelope;
    Serve(site);
    const CliRun run = Cli({"download", Base() + "tag/标签", "--to", saves.path()});

    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains("2 albums could not be read"));
    EXPECT_TRUE(Saved(saves.path()).isEmpty());
}

} // namespace
