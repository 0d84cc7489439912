#include "fakelofter.h"
#include "generate.h"
#include "support/qstringprinter.h"
#include "support/runcli.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using fakelofter::Blog;
using fakelofter::FakeLofter;
using fakelofter::Hit;
using fakelofter::Post;
using fakelofter::Site;

namespace {

constexpr std::int64_t HOUR = 3600000;

// A blog of 1,000 posts; a second blog whose posts carry the tag "夏" and form its collection
// 77 (every post, oldest first), and whose likes are posts of the first.
class UpdateTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        Site site;
        site.blogs.push_back(Generated("big", "大博客", "900001", 1000, {}));
        Blog second = Generated("small", "小博客", "900002", 12, {"夏"});
        fakelofter::Collection summer;
        summer.id = 77;
        summer.name = "夏天合集";
        second.collections.push_back(summer);
        for (int i = 0; i < 5; ++i)
            second.likes.push_back("big/" + site.blogs[0].posts[size_t(i) * 10].permalink);
        site.blogs.push_back(std::move(second));
        server = std::make_unique<FakeLofter>(std::move(site));
    }

    static Blog Generated(const std::string& name, const std::string& title, const std::string& id,
                          int posts, std::vector<std::string> tags) {
        Blog blog;
        blog.name = name;
        blog.title = title;
        blog.id = id;
        fakelofter::GeneratePosts(blog, {.posts = posts,
                                         .pictures = 1,
                                         .minSize = 500,
                                         .maxSize = 900,
                                         .tags = std::move(tags)});
        return blog;
    }

    // Posts newer than any of the blog's, each of one picture.
    static void AddPosts(Blog& blog, int count, std::vector<std::string> tags = {}) {
        const std::int64_t newest = blog.posts.front().time;
        for (int i = 0; i < count; ++i) {
            Post post;
            post.title = "新帖" + std::to_string(blog.posts.size());
            post.permalink = fakelofter::DefaultPermalink(blog, 0x10000 + blog.posts.size());
            post.time = newest + (i + 1) * HOUR;
            post.tags = tags;
            post.pictures.emplace_back().size = 700;
            blog.posts.insert(blog.posts.begin(), post);
        }
    }

    QString Url(const std::string& path) const {
        return QString::fromStdString(server->baseUrl() + path);
    }

    int Run(const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SKYLARK_LOFTER_API", Url(""));
        const CliRun run =
            RunCli(QStringList{"--page-interval", "0"} + args, work.path(), environment);
        output = QString::fromUtf8(run.out);
        errors = QString::fromUtf8(run.err);
        return run.exitCode;
    }

    void SubscribeAll() {
        ASSERT_EQ(Run({"subscribe", Url("big/"), "--to", "blogs"}), 0) << errors.toStdString();
        ASSERT_EQ(Run({"subscribe", Url("tag/夏"), "--to", "tags"}), 0) << errors.toStdString();
        ASSERT_EQ(
            Run({"subscribe", Url("front/blog/collection/share?collectionId=77"), "--to", "books"}),
            0);
        ASSERT_EQ(Run({"subscribe", Url("small/"), "--likes", "--to", "likes"}), 0);
    }

    // The pictures saved below the folder, without the albums' records.
    int Pictures(const QString& folder) const {
        int pictures = 0;
        for (QDirIterator it(work.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            pictures += it.next().endsWith("/pic.zel") ? 0 : 1;
        return pictures;
    }

    // Pictures served, whether asked for as uploaded or resized.
    int Fetched() const { return server->count(Hit::Picture) + server->count(Hit::ReducedPicture); }

    struct Calls {
        int blog, tag, collection, likes, pictures;
    };
    Calls CallsSoFar() const {
        return {server->count(Hit::ApiCall), server->count(Hit::TagCall),
                server->count(Hit::CollectionCall), server->count(Hit::LikesCall), Fetched()};
    }

    QTemporaryDir work;
    std::unique_ptr<FakeLofter> server;
    QString output;
    QString errors;
};

TEST_F(UpdateTest, ASecondUpdateListsAndFetchesOnlyWhatIsNew) {
    SubscribeAll();
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("4 subscriptions, 4 updated, 0 failed; 1029 new posts"))
        << errors.toStdString();

    server->edit([](Site& site) {
        AddPosts(site.blogs[0], 2);
        AddPosts(site.blogs[1], 2, {"夏"});
        std::vector<std::string>& likes = site.blogs[1].likes;
        likes.insert(likes.begin(), "big/" + site.blogs[0].posts[500].permalink);
        likes.insert(likes.begin(), "big/" + site.blogs[0].posts[600].permalink);
    });
    const Calls before = CallsSoFar();
    const int saved = Pictures("blogs");
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    const Calls after = CallsSoFar();

    // One call each: what is new fits in the first page of every listing.
    EXPECT_EQ(after.blog - before.blog, 1);
    EXPECT_EQ(after.tag - before.tag, 1);
    EXPECT_EQ(after.collection - before.collection, 1);
    EXPECT_EQ(after.likes - before.likes, 1);
    EXPECT_EQ(after.pictures - before.pictures, 8);
    EXPECT_EQ(Pictures("blogs"), saved + 2);
    for (const char* line :
         {"大博客: 2 new posts, 2 pictures, done", "夏: 2 new posts", "夏天合集: 2 new posts",
          "4 subscriptions, 4 updated, 0 failed; 8 "
          "new posts, 8 pictures, 0 failed"})
        EXPECT_TRUE(errors.contains(QString::fromUtf8(line))) << line << errors.toStdString();

    // Nothing new: nothing fetched, and the list tells what each update brought.
    ASSERT_EQ(Run({"update", "1", "夏天合集"}), 0) << errors.toStdString();
    EXPECT_EQ(CallsSoFar().pictures, after.pictures);
    ASSERT_EQ(Run({"subscriptions"}), 0);
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << output.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1\tblog\t大博客\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\t0\t完成，图片0张\t")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\t2\t完成，图片2张\t")))
        << lines[1].toStdString();
}

// New posts come last in a collection: an update asks past the posts it saw, and from the start
// again when the collection lost posts, since the count no longer says where the new ones are.
TEST_F(UpdateTest, ACollectionThatGrewOrShrankIsListedFromWhereItsNewPostsAre) {
    ASSERT_EQ(
        Run({"subscribe", Url("front/blog/collection/share?collectionId=77"), "--to", "books"}), 0);
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    server->edit([](Site& site) { AddPosts(site.blogs[1], 3); });
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("夏天合集: 3 new posts"))) << errors.toStdString();
    std::string lastCall;
    for (const fakelofter::RequestRecord& request : server->requests()) {
        if (request.hit == Hit::CollectionCall)
            lastCall = request.body;
    }
    EXPECT_NE(lastCall.find("offset=12&"), std::string::npos) << lastCall;

    server->edit([](Site& site) { site.blogs[1].posts.resize(10); });
    const int fetched = Fetched();
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("夏天合集: 10 new posts"))) << errors.toStdString();
    // Posts saved before are not fetched again.
    EXPECT_EQ(Fetched(), fetched);
}

// A source that is gone stays subscribed and marked; the others are updated; the run says so by
// its code.
TEST_F(UpdateTest, AGoneSourceIsMarkedAndKeptWhileTheOthersUpdate) {
    ASSERT_EQ(Run({"subscribe", Url("small/"), "--to", "a"}), 0);
    ASSERT_EQ(Run({"subscribe", Url("nosuchblog/"), "--to", "b"}), 0);
    ASSERT_EQ(Run({"subscribe", Url("big/"), "--to", "c"}), 0);
    EXPECT_EQ(Run({"update", "1", "2"}), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("小博客: 12 new posts, 12 pictures, done")))
        << errors.toStdString();
    ASSERT_EQ(Run({"subscriptions"}), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("\t博客不存在\t") + Url("nosuchblog/")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("\t未更新\t") + Url("big/")))
        << output.toStdString();

    EXPECT_EQ(Run({"update", "9"}), 2);
    EXPECT_EQ(Run({"unsubscribe", "nosuchblog"}), 0) << errors.toStdString();
    ASSERT_EQ(Run({"subscriptions"}), 0);
    EXPECT_EQ(output.count(u'\n'), 2);
    EXPECT_EQ(Run({"subscribe", Url("small/post/dbba2_1a2b0001")}), 2);
}

// What failed is listed again at the next update, which fetches only what is still missing.
TEST_F(UpdateTest, APictureThatFailedIsFetchedAtTheNextUpdate) {
    ASSERT_EQ(Run({"subscribe", Url("small/"), "--to", "a"}), 0);
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    server->edit([](Site& site) {
        AddPosts(site.blogs[1], 2);
        site.blogs[1].posts[0].pictures[0].status = 500;
    });
    EXPECT_EQ(Run({"update"}), 1) << errors.toStdString();
    EXPECT_TRUE(
        errors.contains(QStringLiteral("小博客: 2 new posts, 1 pictures, failed: 图片失败1张")))
        << errors.toStdString();

    server->edit([](Site& site) { site.blogs[1].posts[0].pictures[0].status = 200; });
    const int fetched = Fetched();
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("小博客: 2 new posts"))) << errors.toStdString();
    EXPECT_EQ(Fetched() - fetched, 1) << errors.toStdString();
    EXPECT_EQ(Pictures("a"), 14);
}

// The new pictures of every source share the one pool of workers: with 15 threads, two
// sources' eight pictures each are fetched together.
TEST_F(UpdateTest, TheSourcesNewPicturesShareOnePool) {
    ASSERT_EQ(Run({"subscribe", Url("small/"), "--to", "a"}), 0);
    ASSERT_EQ(Run({"subscribe", Url("big/"), "--to", "a"}), 0);
    server->edit([](Site& site) {
        site.blogs[0].posts.resize(3);
        site.blogs[1].posts.resize(3);
    });
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    server->edit([](Site& site) {
        for (Blog& blog : site.blogs) {
            AddPosts(blog, 1);
            blog.posts[0].pictures.resize(8, blog.posts[0].pictures[0]);
        }
        site.options.delayMs = 300;
    });
    ASSERT_EQ(Run({"update", "--threads", "15"}), 0) << errors.toStdString();
    EXPECT_GT(server->mostAtOnce(), 8);
}

// A subscription keeps its filter, and each update takes only the new posts that pass it, while
// its mark moves past all of them.
TEST_F(UpdateTest, EachUpdateAppliesTheSubscriptionsFilter) {
    ASSERT_EQ(Run({"subscribe", Url("small/"), "--to", "a", "--exclude-tag", "秋"}), 0);
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    server->edit([](Site& site) {
        AddPosts(site.blogs[1], 1, {"夏"});
        AddPosts(site.blogs[1], 1, {" 秋 "});
    });
    const int fetched = Fetched();
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("小博客: 1 new posts, 1 pictures, done")))
        << errors.toStdString();
    EXPECT_EQ(Fetched() - fetched, 1);
    ASSERT_EQ(Run({"update"}), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("小博客: 0 new posts"))) << errors.toStdString();
}

// While one update runs, another is refused and no subscription is lost.
TEST_F(UpdateTest, ASecondUpdateAtOnceIsRefused) {
    server->edit([](Site& site) { site.options.delayMs = 20; });
    ASSERT_EQ(Run({"subscribe", Url("big/"), "--to", "blogs"}), 0);
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SKYLARK_LOFTER_API", Url(""));
    first.setProcessEnvironment(environment);
    first.setWorkingDirectory(work.path());
    first.start(SKYLARK_CLI, {"--page-interval", "0", "update"});
    ASSERT_TRUE(first.waitForStarted());
    // The first holds the update's lock once it has asked for the blog's posts.
    while (server->count(Hit::ApiCall) == 0)
        QThread::msleep(5);
    EXPECT_EQ(Run({"update"}), 1);
    EXPECT_TRUE(errors.contains("another update of these subscriptions is running"));
    ASSERT_EQ(Run({"subscribe", Url("small/"), "--to", "more"}), 0) << errors.toStdString();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_EQ(Run({"subscriptions"}), 0);
    EXPECT_EQ(output.count(u'\n'), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("1\tblog\t大博客"))) << output.toStdString();
}

} // namespace
