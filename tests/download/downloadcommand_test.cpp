#include "fakelofter.h"
#include "generate.h"
#include "picturebytes.h"
#include "support/qstringprinter.h"
#include "support/runcli.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <map>

#include <csignal>

using fakelofter::Blog;
using fakelofter::FakeLofter;
using fakelofter::Hit;
using fakelofter::Site;

namespace {

class DownloadCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        Blog blog;
        blog.name = "gen";
        blog.title = "生成的博客";
        blog.id = "900001";
        blog.requireReferer = true;
        fakelofter::GeneratePosts(blog,
                                  {.posts = 20, .pictures = 3, .minSize = 1000, .maxSize = 5000});
        for (const auto& post : blog.posts) {
            for (const auto& picture : post.pictures)
                servedSizes.push_back(qint64(picture.size));
        }
        Site site;
        site.blogs.push_back(std::move(blog));
        server = std::make_unique<FakeLofter>(std::move(site));
    }

    // Runs skylark-cli in the work folder, as a user would from a terminal there.
    int Run(const QStringList& args) {
        const CliRun run = RunCli(args, work.path());
        output = QString::fromUtf8(run.out);
        errors = QString::fromUtf8(run.err);
        return run.exitCode;
    }

    QStringList Download(const QStringList& more = {}) {
        // This stand-in does not limit the rate of post pages, so they need no pacing.
        return QStringList{"download",
                           QString::fromStdString(server->blogUrl("gen")),
                           "--to",
                           "saved",
                           "--threads",
                           "15",
                           "--page-interval",
                           "0"} +
               more;
    }

    QTemporaryDir work;
    std::unique_ptr<FakeLofter> server;
    std::vector<qint64> servedSizes;
    QString output;
    QString errors;
};

TEST_F(DownloadCommandTest, SavesEveryPictureOfEveryPostAndSkipsThemNextTime) {
    ASSERT_EQ(Run(Download()), 0) << errors.toStdString();

    const QString blogFolder = work.filePath("saved/生成的博客");
    const QStringList albums = QDir(blogFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(albums.size(), 20);
    std::vector<qint64> sizes;
    for (const QString& album : albums) {
        const QFileInfoList pictures =
            QDir(blogFolder + "/" + album).entryInfoList({"*.jpg", "*.png", "*.gif"}, QDir::Files);
        EXPECT_EQ(pictures.size(), 3) << album.toStdString();
        for (const QFileInfo& picture : pictures)
            sizes.push_back(picture.size());
    }
    EXPECT_THAT(sizes, testing::UnorderedElementsAreArray(servedSizes));
    EXPECT_EQ(server->count(Hit::Picture), 60);
    EXPECT_EQ(server->count(Hit::Refused), 0);

    ASSERT_EQ(Run(Download({"--skip-downloaded"})), 0) << errors.toStdString();
    EXPECT_EQ(server->count(Hit::Picture), 60);
    EXPECT_TRUE(errors.contains("下载完毕")) << errors.toStdString();
}

// Under a limit and without the pause after each read, every picture is still saved whole and
// as it was served.
TEST_F(DownloadCommandTest, ARunUnderALimitSavesEveryPictureByteForByte) {
    ASSERT_EQ(Run(Download({"--limit-rate", "100", "--no-read-pause", "--original"})), 0)
        << errors.toStdString();
    const auto digest = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString();
    };
    std::vector<std::string> saved, served;
    for (QDirIterator it(work.filePath("saved"), {"*.jpg", "*.png", "*.gif"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        saved.push_back(digest(file.readAll()));
    }
    httplib::Client client(server->baseUrl().substr(0, server->baseUrl().size() - 1));
    for (const std::string& url : server->pictureUrls(true)) {
        const auto reply =
            client.Get(url.substr(server->baseUrl().size() - 1), {{"Referer", server->baseUrl()}});
        ASSERT_TRUE(reply && reply->status == 200) << url;
        served.push_back(digest(QByteArray::fromStdString(reply->body)));
    }
    EXPECT_THAT(saved, testing::UnorderedElementsAreArray(served));
}

TEST_F(DownloadCommandTest, TakesTheChosenAlbumsAndReportsFailures) {
    server->edit([](Site& site) { site.blogs[0].posts[1].pictures[2].status = 403; });
    EXPECT_EQ(Run(Download({"--albums", "2,4-5", "--name-base", "seq", "--prefix", "?3-"})), 1);

    EXPECT_TRUE(errors.contains("1 of 9 pictures failed")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("下载完毕，1张失败")) << errors.toStdString();
    // Album by album, why.
    EXPECT_TRUE(errors.contains(QStringLiteral(": 1张失败：服务器拒绝（403）\n")))
        << errors.toStdString();
    EXPECT_EQ(server->count(Hit::Picture), 8);
    QStringList names;
    for (QDirIterator it(work.filePath("saved"), {"*.jpg"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        names.append(it.nextFileInfo().fileName());
    names.sort();
    EXPECT_EQ(names, QStringList({"2-1.jpg", "2-2.jpg", "4-1.jpg", "4-2.jpg", "4-3.jpg", "5-1.jpg",
                                  "5-2.jpg", "5-3.jpg"}));

    // The options were this run's only.
    ASSERT_EQ(Run({"settings"}), 0);
    EXPECT_TRUE(output.contains("threadCount: 5\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("filePrefix: \n")) << output.toStdString();
}

TEST_F(DownloadCommandTest, RefusesBadArguments) {
    for (const QStringList& more : {QStringList{"--albums", "3-1"}, QStringList{"--albums", "x"},
                                    QStringList{"--albums", "21"}, QStringList{"--threads", "16"},
                                    QStringList{"--name-base", "title"},
                                    QStringList{"--replace", "a"}, QStringList{"--bogus"}}) {
        EXPECT_EQ(Run(Download(more)), 2) << more.join(' ').toStdString();
        EXPECT_FALSE(errors.isEmpty());
    }
    EXPECT_EQ(server->count(Hit::Picture), 0);
}

// Albums that overlap save what albums one at a time save: the same folders, names and bytes,
// download lists, records and failed lists, and the same order of file times in an album.
class AlbumOrderTest : public DownloadCommandTest {
  protected:
    void SetUp() override {
        DownloadCommandTest::SetUp();
        server->edit([](Site& site) {
            auto& posts = site.blogs[0].posts;
            posts[1].pictures[2].status = 403;
            posts[3].pictures[0].format = fakelofter::PictureFormat::Png;
            posts[6].pictures[1].format = fakelofter::PictureFormat::Gif;
            // Two posts of one title: their folders are told apart by number.
            posts[8].title = posts[9].title;
        });
    }

    struct Tree {
        std::map<QString, QByteArray> files;  // by path in the tree
        std::map<QString, qint64> orderTimes; // pictures' times after the album's newest
    };

    // Every file of the tree; with times, each picture's modification time as seconds after
    // the newest picture of its folder.
    static Tree Read(const QString& root, bool times) {
        Tree tree;
        std::map<QString, qint64> newest;
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo file = it.nextFileInfo();
            const QString path = QDir(root).relativeFilePath(file.filePath());
            QFile content(file.filePath());
            EXPECT_TRUE(content.open(QIODevice::ReadOnly)) << path.toStdString();
            tree.files[path] = content.readAll();
            if (times && file.suffix() != u"zel" && file.suffix() != u"txt") {
                const qint64 time = file.lastModified().toSecsSinceEpoch();
                tree.orderTimes[path] = time;
                qint64& folderNewest = newest[file.path()];
                folderNewest = std::max(folderNewest, time);
            }
        }
        for (auto& [path, time] : tree.orderTimes)
            time -= newest[QFileInfo(root + u'/' + path).path()];
        return tree;
    }

    // Downloads the blog into "overlap" and, one album at a time, into "one"; both runs end
    // with the same exit code and fetch the same number of pictures.
    void RunBoth(const QStringList& options) {
        QStringList overlap = Download(options);
        overlap[overlap.indexOf("--to") + 1] = "overlap";
        QStringList one = Download(options + QStringList{"--one-album-at-a-time"});
        one[one.indexOf("--to") + 1] = "one";
        const int before = server->count(Hit::Picture);
        const int overlapCode = Run(overlap);
        const int overlapFetched = server->count(Hit::Picture) - before;
        EXPECT_EQ(Run(one), overlapCode) << errors.toStdString();
        EXPECT_EQ(server->count(Hit::Picture) - before - overlapFetched, overlapFetched);
    }

    void ExpectSameTrees(bool times) {
        const Tree overlap = Read(work.filePath("overlap"), times);
        const Tree one = Read(work.filePath("one"), times);
        EXPECT_GE(overlap.files.size(), 18u);
        ASSERT_EQ(overlap.files.size(), one.files.size());
        for (auto a = overlap.files.begin(), b = one.files.begin(); a != overlap.files.end();
             ++a, ++b) {
            ASSERT_EQ(a->first, b->first);
            // Text files line by line, so that a difference shows where it is.
            if (a->first.endsWith(".lst") || a->first.endsWith(".txt"))
                EXPECT_EQ(a->second.split('\n'), b->second.split('\n')) << a->first.toStdString();
            else
                EXPECT_TRUE(a->second == b->second) << a->first.toStdString();
        }
        EXPECT_EQ(overlap.orderTimes, one.orderTimes);
    }
};

TEST_F(AlbumOrderTest, OverlappingAlbumsSaveWhatOneAtATimeSaves) {
    const QStringList options{"--fix-format", "--fix-order", "--orig-names", "--skip-downloaded"};
    RunBoth(options);
    ExpectSameTrees(true);
    EXPECT_TRUE(QFileInfo::exists(work.filePath("overlap/生成的博客")));
    // The next run skips what is recorded and fetches the failed album again. Its fixed
    // picture of the first run keeps that run's time, so times are compared once.
    server->edit([](Site& site) { site.blogs[0].posts[1].pictures[2].status = 200; });
    RunBoth(options);
    ExpectSameTrees(false);
}

// Albums that share a folder number their pictures' names across the run and read each
// other's record: the next run must not take the last album's record for the first's.
TEST_F(AlbumOrderTest, AlbumsThatShareAFolderComeOutAsOneAtATime) {
    const QStringList options{"--no-album-folder", "--name-base", "seq",  "--fix-format",
                              "--skip-downloaded", "--albums",    "15-20"};
    // The first album's big picture keeps it running while the others are collected.
    server->edit([](Site& site) {
        site.options.rateKBps = 1000;
        site.blogs[0].posts[14].pictures[0].size = 400000;
    });
    RunBoth(options);
    ExpectSameTrees(false);
    RunBoth(options);
    ExpectSameTrees(false);
}

TEST_F(AlbumOrderTest, DownloadListsAreTheSame) {
    RunBoth({"--list-only"});
    ExpectSameTrees(false);
}

// Today's service redirects post pages asked for faster than it allows. The stand-in's limit
// is short so that the test is; the behaviour is the one of 3 s.
class RateLimitTest : public DownloadCommandTest {
  protected:
    void SetUp() override {
        DownloadCommandTest::SetUp();
        server->edit([](Site& site) {
            site.options.postPageIntervalMs = 300;
            site.blogs[0].posts.resize(6);
        });
    }

    QStringList DownloadPaced(const QString& seconds, const QStringList& more = {}) {
        QStringList args = Download(more);
        args[args.indexOf("--page-interval") + 1] = seconds;
        return args;
    }

    int SavedPictures() const {
        int count = 0;
        for (QDirIterator it(work.filePath("saved"), {"*.jpg", "*.png", "*.gif"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++count;
        return count;
    }
};

TEST_F(RateLimitTest, PacedPagesStayWithinTheLimit) {
    // A little above the host's limit, as a user sets it: requests do not arrive exactly as
    // evenly as they leave.
    ASSERT_EQ(Run(DownloadPaced("0.4")), 0) << errors.toStdString();
    EXPECT_EQ(SavedPictures(), 18);
    EXPECT_EQ(server->count(Hit::RateLimited), 0);
}

TEST_F(RateLimitTest, WithoutPacingTheLimitIsWaitedOut) {
    server->edit([](Site& site) { site.options.rateLimitRetryAfter = 1; });
    ASSERT_EQ(Run(DownloadPaced("0")), 0) << errors.toStdString();
    EXPECT_EQ(SavedPictures(), 18);
    EXPECT_GT(server->count(Hit::RateLimited), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("访问过于频繁，1 秒后重试")))
        << errors.toStdString();
}

// Albums whose page stays refused fail, are named, and stop the run after three in a row; the
// next incremental run fetches them once the limit is lifted.
TEST_F(RateLimitTest, AlbumsOfABlogThatStaysLimitedFailAndComeNextTime) {
    server->edit([](Site& site) {
        site.options.rateLimitRetryAfter = 0;
        site.blogs[0].rateLimited = true;
    });
    EXPECT_EQ(Run(DownloadPaced("0", {"--skip-downloaded"})), 1);
    EXPECT_EQ(SavedPictures(), 0);
    EXPECT_TRUE(errors.contains("3 albums could not be read")) << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("未读取：访问受限")), 3) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("下载完毕，3个图集未读取"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("请过一段时间再试"))) << errors.toStdString();
    // Each album's page was asked for once and again after each of five waits.
    EXPECT_EQ(server->count(Hit::RateLimited), 18);
    EXPECT_EQ(server->count(Hit::Picture), 0);

    server->edit([](Site& site) { site.blogs[0].rateLimited = false; });
    ASSERT_EQ(Run(DownloadPaced("0.3", {"--skip-downloaded"})), 0) << errors.toStdString();
    EXPECT_EQ(SavedPictures(), 18);
}

TEST_F(RateLimitTest, ABlogBehindTheSignInWallEndsWithThree) {
    server->edit([](Site& site) {
        site.blogs[0].cookie = "LOFTER-PHONE-LOGIN-AUTH=x";
        site.blogs[0].loginRedirect = true;
    });
    EXPECT_EQ(Run(Download()), 3);
    EXPECT_TRUE(errors.contains(QStringLiteral("需要登录"))) << errors.toStdString();
    EXPECT_EQ(server->count(Hit::Picture), 0);
}

// Listed through the phone-app interface, albums bring their pictures: no post page is read,
// and the originals are saved, their query cut.
TEST_F(DownloadCommandTest, AnInterfaceListedBlogNeedsNoPostPage) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SKYLARK_LOFTER_API", QString::fromStdString(server->baseUrl()));
    const CliRun list =
        RunCli({"list", QString::fromStdString(server->blogUrl("gen"))}, work.path(), environment);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(list.out).split(u'\n').first().contains(u"\t   3\t"))
        << list.out.toStdString();

    const CliRun run = RunCli(Download(), work.path(), environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("来源：客户端接口")));
    EXPECT_EQ(server->count(Hit::PostPage), 0);
    EXPECT_EQ(server->count(Hit::ArchivePage), 0);
    EXPECT_EQ(server->count(Hit::Picture), 60);
    EXPECT_EQ(server->count(Hit::ReducedPicture), 0);

    // The web archive alone, when asked for.
    ASSERT_EQ(RunCli({"list", QString::fromStdString(server->blogUrl("gen")), "--source", "web"},
                     work.path(), environment)
                  .exitCode,
              0);
    EXPECT_EQ(server->count(Hit::ArchivePage), 1);
}

// As on the service's recent posts: "raw" on the retired store, which refuses it, and "orign" a
// marked copy of another file. With 下载原图 the uploads are saved, fetched from today's store.
TEST_F(DownloadCommandTest, AnInterfaceListedBlogSavesTheUploadsFromTodaysStore) {
    server->edit([](Site& site) {
        site.options.apiRetiredRaw = true;
        site.options.apiMarkedOrign = true;
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SKYLARK_LOFTER_API", QString::fromStdString(server->baseUrl()));
    const CliRun run = RunCli(Download({"--original"}), work.path(), environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("下载完毕")))
        << run.err.toStdString();
    std::vector<qint64> sizes;
    for (QDirIterator it(work.filePath("saved"), {"*.jpg", "*.png", "*.gif"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        sizes.push_back(it.nextFileInfo().size());
    EXPECT_THAT(sizes, testing::UnorderedElementsAreArray(servedSizes));
    EXPECT_EQ(server->count(Hit::Picture), 60);
    EXPECT_EQ(server->count(Hit::RetiredStore), 0);
    EXPECT_EQ(server->count(Hit::MarkedCopy), 0);
}

// Ctrl-C stops a download as the window's button does: the run ends, says so, and leaves no
// empty folder of its own and no half picture.
TEST_F(DownloadCommandTest, AnInterruptStopsTheRunAndLeavesNoEmptyFolder) {
    server->edit([](Site& site) { site.options.rateKBps = 8; });
    QProcess cli;
    cli.setWorkingDirectory(work.path());
    cli.start(QStringLiteral(SKYLARK_CLI), Download({"--threads", "2"}));
    ASSERT_TRUE(cli.waitForStarted());
    QString err;
    for (int i = 0; i < 200 && !err.contains(QStringLiteral("已开始下载图片")); ++i) {
        cli.waitForReadyRead(100);
        err += QString::fromUtf8(cli.readAllStandardError());
    }
    ASSERT_TRUE(err.contains(QStringLiteral("已开始下载图片"))) << err.toStdString();
    ::kill(pid_t(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    err += QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains("stopped before the end")) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("下载已终止"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("下载完毕"))) << err.toStdString();
    for (QDirIterator it(work.filePath("saved"), QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString folder = it.next();
        EXPECT_FALSE(QDir(folder).isEmpty()) << folder.toStdString();
    }
    for (QDirIterator it(work.filePath("saved"), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo file = it.nextFileInfo();
        EXPECT_NE(file.suffix(), QLatin1String("tmp")) << file.filePath().toStdString();
    }
}

// Many addresses in one run, from the command line and a file: each into its own folder below
// DIR, one that fails told and passed by, a line per address and the total at the end.
TEST_F(DownloadCommandTest, ManyAddressesRunOneAfterTheOther) {
    server->edit([](Site& site) {
        Blog second = site.blogs[0];
        second.name = "gen2";
        second.title = "第二个博客";
        second.id = "900002";
        site.blogs.push_back(second);
    });
    const QString gen = QString::fromStdString(server->blogUrl("gen"));
    const QString gen2 = QString::fromStdString(server->blogUrl("gen2"));
    QFile file(work.filePath("sources.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The address of the command line comes first; the file repeats it.
    file.write(QByteArray("\xEF\xBB\xBF# 要下载的\r\n\r\n") +
               QByteArray::fromStdString(server->baseUrl()) + "nosuchblog/\r\n" + gen.toUtf8() +
               "\r\n  " + gen2.toUtf8() + "  \n");
    file.close();
    EXPECT_EQ(Run(Download({"--input-file", "sources.txt"})), 1) << errors.toStdString();

    EXPECT_TRUE(errors.contains("1 repeated addresses left out")) << errors.toStdString();
    EXPECT_TRUE(
        errors.contains(QString::fromStdString("[2/3] " + server->baseUrl() + "nosuchblog/")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(gen2 + ": 20 albums, 60 pictures, done")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("3 addresses, 1 failed; 40 albums, 120 pictures, 0 failed"))
        << errors.toStdString();
    for (const char* blog : {"生成的博客", "第二个博客"})
        EXPECT_EQ(QDir(work.filePath("saved/") + QString::fromUtf8(blog))
                      .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                      .size(),
                  20)
            << blog;

    // When every one that failed wants a signed-in visitor, the run says so by its code.
    server->edit([](Site& site) {
        for (Blog& blog : site.blogs)
            blog.cookie = "LOFTER_SESS=x";
    });
    EXPECT_EQ(Run({"download", gen, gen2, "--to", "again"}), 3) << errors.toStdString();
}

// An input file that cannot serve, or options that choose among one address's albums given
// several, end the run before it starts, with the reason.
TEST_F(DownloadCommandTest, AnUnusableInputFileOrOneAddressOptionIsRefused) {
    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(work.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("latin1.txt", "http://a\xe9.example/\n");
    write("comments.txt", "\xEF\xBB\xBF# nothing yet\r\n\r\n   \n");
    const QString gen = QString::fromStdString(server->blogUrl("gen"));
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"--input-file", "missing.txt"}, "cannot read the input file"},
        {{"--input-file", "latin1.txt"}, "is not UTF-8 text"},
        {{"--input-file", "comments.txt"}, "holds no address"},
        {{gen, gen, "--albums", "1"}, "--albums chooses among the albums of one address"},
        {{"--likes", gen, gen}, "--likes BLOG takes one blog"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(QStringList{"download"} + c.args + QStringList{"--to", "saved"}), 2)
            << c.reason;
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
    }
    EXPECT_EQ(server->count(Hit::ArchivePage) + server->count(Hit::ApiCall), 0);
    EXPECT_FALSE(QFileInfo::exists(work.filePath("saved")));
}

// 下载原图 means one thing whichever source listed the blog: on, the uploads whole; off, the copies
// the service lists for viewing, resized by their query.
TEST_F(DownloadCommandTest, OriginalPicturesMeanTheSameThroughTheWebAndTheInterface) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SKYLARK_LOFTER_API", QString::fromStdString(server->baseUrl()));
    std::vector<qint64> reducedSizes;
    for (const qint64 size : servedSizes)
        reducedSizes.push_back(qint64(fakelofter::ReducedSize(std::uint64_t(size))));
    const struct {
        const char* source;
        const char* original;
    } cases[] = {{"web", "--original"},
                 {"web", "--no-original"},
                 {"app", "--original"},
                 {"app", "--no-original"}};
    for (const auto& c : cases) {
        const QString to = work.filePath(QStringLiteral("%1%2").arg(c.source, c.original));
        QStringList args = Download({c.original, "--source", c.source});
        args[args.indexOf("saved")] = to;
        const CliRun run = RunCli(args, work.path(), environment);
        ASSERT_EQ(run.exitCode, 0) << c.source << c.original << run.err.toStdString();
        std::vector<qint64> sizes;
        for (QDirIterator it(to, {"*.jpg", "*.png", "*.gif"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            sizes.push_back(it.nextFileInfo().size());
        EXPECT_THAT(sizes,
                    testing::UnorderedElementsAreArray(
                        QLatin1String(c.original) == "--original" ? servedSizes : reducedSizes))
            << c.source << c.original;
    }
    EXPECT_EQ(server->count(Hit::Picture), 120);
    EXPECT_EQ(server->count(Hit::ReducedPicture), 120);
}

} // namespace
