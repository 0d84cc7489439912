// Filters on the command line: only the albums wanted, and listings that ask only for the days
// wanted.
#include "interfacesourcetest.h"
#include "support/qstringprinter.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

using fakelofter::Hit;

using FilterTest = InterfaceSourceTest;

// The generated posts' times in China between the two days, both included.
int PostsBetween(const fakelofter::Blog& blog, const char* first, const char* last) {
    const QTimeZone china(8 * 3600);
    const qint64 from =
        QDateTime(QDate::fromString(first, Qt::ISODate), QTime(0, 0), china).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate::fromString(last, Qt::ISODate).addDays(1), QTime(0, 0), china)
                          .toMSecsSinceEpoch();
    return int(std::count_if(blog.posts.begin(), blog.posts.end(), [&](const auto& post) {
        return post.time >= from && post.time < to;
    }));
}

// Past the service's cap a tag is read month by month; a window asks for its months alone.
TEST_F(FilterTest, ATagWithADateWindowAsksOnlyForItsMonths) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("many", "5001", 1200, 1, {"风景"}));
    Serve(site);
    const CliRun run =
        Cli({"list", Base() + "tag/风景", "--since", "2023-10-05", "--until", "2023-10-06"});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Lines(run).size(), PostsBetween(site.blogs[0], "2023-10-05", "2023-10-06"));
    int calls = 0;
    for (const fakelofter::RequestRecord& request : server->requests()) {
        if (request.hit != Hit::TagCall)
            continue;
        ++calls;
        EXPECT_NE(request.body.find("postYm=202310&"), std::string::npos) << request.body;
    }
    // October's posts come newest first, 10 a call, down to the call that reaches the 4th.
    EXPECT_EQ(calls, PostsBetween(site.blogs[0], "2023-10-05", "2023-10-31") / 10 + 1);
}

// A blog comes newest first: its listing ends at the first post older than the window.
TEST_F(FilterTest, ABlogListedNewestFirstStopsAtTheWindowsStart) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("long", "5002", 1000, 1, {}));
    Serve(site);
    const CliRun run = Cli({"list", Base() + "long/", "--since", "2023-11-10"});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Lines(run).size(), PostsBetween(site.blogs[0], "2023-11-10", "2023-12-31"));
    EXPECT_EQ(server->count(Hit::ApiCall), 1);
}

TEST_F(FilterTest, ADownloadTakesOnlyWhatPassesAndNothingIsNoFailure) {
    fakelofter::Site site;
    fakelofter::Blog blog = Generated("mixed", "5003", 6, 1, {"猫"});
    blog.posts[1].tags = {" 狗 ", "猫"};
    blog.posts[2].tags = {"狗"};
    site.blogs.push_back(blog);
    Serve(site);

    CliRun run = Cli({"download", Base() + "mixed/", "--to", saves.path(), "--tag", "猫",
                      "--exclude-tag", "狗", "--albums", "1-3"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Of albums 1 to 3 only the first carries 猫 without 狗.
    EXPECT_EQ(Saved(saves.path()).size(), 1) << Saved(saves.path()).join(' ').toStdString();

    run = Cli({"download", Base() + "mixed/", "--to", saves.path(), "--tag", "鸟"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("没有符合筛选条件的相册")));
    EXPECT_EQ(Saved(saves.path()).size(), 1);

    // The web archive gives no post's tags: the filter says so rather than leave out all.
    run = Cli({"list", Base() + "mixed/", "--source", "web", "--tag", "猫"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("标签")))
        << run.err.toStdString();
}

// The heat sits in the post in a blog's listing and beside it in a tag's; a post without counts
// has no heat to pass a minimum.
TEST_F(FilterTest, HeatAndTypeAreReadWhereverTheListingGivesThem) {
    fakelofter::Site site;
    fakelofter::Blog blog = Generated("warm", "5005", 4, 1, {"夏"});
    blog.posts[0].hot = 10;
    blog.posts[1].hot = 500;
    blog.posts[2].hot = 499;
    blog.posts[2].type = fakelofter::PostType::Text;
    site.blogs.push_back(blog);
    Serve(site);
    for (const QString& address : {Base() + "warm/", Base() + "tag/夏"}) {
        CliRun run = Cli({"list", address, "--min-hot", "100"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Lines(run).size(), 2) << address.toStdString();
        run = Cli({"list", address, "--min-hot", "100", "--type", "photo"});
        ASSERT_EQ(Lines(run).size(), 1) << address.toStdString();
        EXPECT_TRUE(Lines(run).first().endsWith(QString::fromStdString(blog.posts[1].permalink)));
    }
}

TEST_F(FilterTest, MalformedFiltersAreRefusedBeforeAnyListing) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("any", "5004", 2, 1, {}));
    Serve(site);
    const struct {
        QStringList options;
        const char* told;
    } cases[] = {
        {{"--since", "2024-02-30"}, "YYYY-MM-DD"},
        {{"--since", "24-1-1"}, "YYYY-MM-DD"},
        {{"--until", ""}, "YYYY-MM-DD"},
        {{"--since", "2024-05-01", "--until", "2024-04-30"}, "comes before"},
        {{"--min-hot", "-1"}, "--min-hot"},
        {{"--min-hot", "many"}, "--min-hot"},
        {{"--type", "photo,poem"}, "--type"},
        {{"--tag", " "}, "--tag"},
        {{"--exclude-tag"}, "needs a value"},
    };
    for (const auto& bad : cases) {
        for (const char* verb : {"list", "download", "subscribe"}) {
            QStringList args{verb, Base() + "any/"};
            if (QLatin1String(verb) == QLatin1String("download"))
                args << "--to" << saves.path();
            const CliRun run = Cli(args + bad.options);
            EXPECT_EQ(run.exitCode, 2) << verb << ' ' << bad.options.join(' ').toStdString();
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(bad.told)))
                << verb << ' ' << run.err.toStdString();
        }
    }
    EXPECT_EQ(server->count(Hit::ApiCall) + server->count(Hit::ArchivePage), 0);
}

} // namespace
