/*
 * Runs the download job against a fake blog server and checks the files, records, window events
 * and run state it leaves. A typical test serves and lists a blog, changes the save settings in
 * the shared state, downloads albums by their index in the listing, and compares folders and
 * recorded events with what the server was given. The listing has to come first, since it fills
 * the album list and the blog folder's name. Stops are made from inside the window's callbacks,
 * and after each test the process must be back at its earlier thread count.
 */
#include "download/downjob.h"

#include "download/downloadmessages.h"
#include "download/poolcontrol.h"
#include "download/recordfiles.h"
#include "settings/recentlists.h"
#include "settings/settingsfile.h"
#include "sites/listjob.h"
#include "state/appstate.h"
#include "support/qstringprinter.h"
#include "support/recordingwindow.h"
#include "support/servicetest.h"
#include "waitfor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

using fakelofter::Blog;
using fakelofter::Hit;
using fakelofter::Picture;
using fakelofter::PictureFormat;
using fakelofter::Post;
using fakelofter::Site;

namespace {

// Five pictures in all, 1 + 3 + 1, each with a size of its own, so a saved file can be traced to
// its picture. Post numbers start at 1 and album indexes at 0: "旅行" is post 2 and album 1.
std::vector<Post> ThreePosts() {
    return {MakePost("海边", 1, {Pic(3000)}),
            MakePost("旅行", 2, {Pic(3100), Pic(3200, "png"), Pic(3300)}),
            MakePost("晚霞", 3, {Pic(3400)})};
}

class DownloadRunTest : public ServiceTest {
  protected:
    void SetUp() override {
        state.softData.downParams[SITE_LOFTER] = ST_DOWNPARAM{0, 0, 5, 30};
        // The addresses built by Original() are those of the original pictures, so the runs have
        // to ask for these.
        save().options = OPT_ORIGINALPIC;
        // Names files by number, "1.jpg", "2.jpg", unless a test chooses another base.
        save().nameBase = 1;
        // Counted before a server is up; ServeAndList() counts again once the server's own threads
        // are there.
        baseline = ThreadCount();
    }

    // Nothing of a run outlives the test.
    void TearDown() override {
        // Threads may take a moment to end after the run has returned, hence the wait instead of a
        // single look.
        EXPECT_TRUE(WaitFor([this] { return ThreadCount() <= baseline; }));
        // The server's log writes into this fixture's members: it stops while they stand.
        server.reset();
    }

    // A reference into the shared state: what a test sets through it before Download() is what the
    // run reads.
    ST_SAVEPARAM& save() { return state.softData.saveParams[SITE_LOFTER]; }

    // Serves the blog, with picture hosts that want a referring page of the service, and
    // lists it as "获取相册" does.
    void ServeAndList(std::vector<Post> posts, const std::function<void(Site&)>& change = {}) {
        Blog blog = BlogOf(std::move(posts));
        blog.requireReferer = true;
        Site site;
        site.blogs.push_back(std::move(blog));
        // Changes are made before the site moves into the server; later ones have to go through
        // server->edit().
        if (change)
            change(site);
        // The server calls this from its own threads while the test may be reading, so each line
        // is added under the lock.
        Serve(std::move(site), [this](const std::string& line) {
            std::lock_guard lock(repliesMutex);
            replies.push_back(line);
        });
        ListAgain();
        // The server's threads are all up once it has answered the listing.
        baseline = ThreadCount();
    }

    // The listing gets a window of its own, which keeps its events out of the ones a test checks
    // for the download.
    void ListAgain() {
        RecordingWindow listWindow;
        List(BlogAddress(), listWindow);
    }

    // The closing text's numbers of the last run.
    DownloadTally Ended(const RecordingWindow& of) const {
        // A run has to report its end exactly once. With no end at all, last() would have no
        // element to give, so a count that no test serves is returned instead.
        const QList<RunEnd> ends = of.runEnds();
        EXPECT_EQ(ends.size(), 1);
        return ends.isEmpty() ? DownloadTally{.pictures = 999999} : ends.last().tally;
    }

    // Valid after a listing, which sets blogFolder. That name brings its closing slash along, so
    // album names can be appended directly.
    QString BlogFolder() const { return savePath + "/" + state.listed.blogFolder; }
    QString AlbumFolder(const QString& name) const { return BlogFolder() + name + "/"; }

    // The pictures of a folder, by name: its record, list and name files left out.
    static QStringList Pictures(const QString& folder) {
        // Looks at this folder alone, not at those below it. A folder that does not exist gives an
        // empty list, so an empty result does not prove that the folder is there.
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeIf([](const QString& name) {
            return name == QLatin1String(RECORD_FILE_NAME) || name.endsWith(".txt") ||
                   name.endsWith(".lst");
        });
        // Sorts by character code, which fixes the order of the expected lists: "图片1(1).jpg" comes
        // before "图片1.jpg" because "(" is lower than ".", and "旅行" before "海边".
        names.sort();
        return names;
    }

    // Takes the post's number, not the album's index: Original(2, 1) ends in
    // "img/blog/1a2b_2/1.jpg", the first picture of the album at index 1.
    QString Original(int number, int picture, const char* ext = "jpg") const {
        return QString::fromStdString(server->baseUrl()) +
               QStringLiteral("img/blog/1a2b_%1/%2.%3").arg(number).arg(picture).arg(ext);
    }

    // Counts over the server's whole life, so a second run adds to the first one's number.
    int PicturesServed() const { return server->count(Hit::Picture); }

    // The server's log: a line per request, "METHOD target ...", in the order the replies ended.
    std::vector<std::string> Replies() {
        // Hands out a copy, so the caller can walk it without holding the lock.
        std::lock_guard lock(repliesMutex);
        return replies;
    }

    std::mutex repliesMutex;
    std::vector<std::string> replies;
    // The number of threads that the process has to come back to after a run.
    int baseline = 0;
};

// --- names and folders ------------------------------------------------------------------------

struct NamingCase {
    const char* name;
    // What the middle of a file name is made from: 0 the picture's description, 1 its number, 2
    // the last part of its address.
    uint8_t nameBase;
    QString prefix;
    QString suffix;
    // Both fields hold parts divided by "|" and paired by position: "1|2" with "一|二" turns 1 into
    // 一 and 2 into 二.
    QString replaceFrom;
    QString replaceTo;
    QStringList expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's bytes.
void PrintTo(const NamingCase& naming, std::ostream* out) {
    *out << naming.name;
}

class DownloadNaming : public DownloadRunTest, public testing::WithParamInterface<NamingCase> {};

TEST_P(DownloadNaming, NamesFollowTheSaveSettings) {
    const NamingCase& naming = GetParam();
    ServeAndList(ThreePosts());
    // Set after the listing and before the run, which shows that the names are made from the
    // settings at download time.
    save().nameBase = naming.nameBase;
    SetFieldText(save().filePrefix, naming.prefix);
    SetFieldText(save().fileSuffix, naming.suffix);
    SetFieldText(save().replaceFrom, naming.replaceFrom);
    SetFieldText(save().replaceTo, naming.replaceTo);
    const DownloadTally tally = Download({1});

    EXPECT_EQ(Pictures(AlbumFolder("旅行")), naming.expected);
    EXPECT_EQ(tally.pictures, 3u);
    EXPECT_EQ(tally.failed, 0u);
}

// In the first case "?1_" becomes "旅行_" and "_?2" becomes "_1" for the first picture. In the
// second, "?9-" becomes "0002-" and "-?6of?7" becomes "-1of3" on all three. The second picture is
// a PNG, yet only the names taken from the address keep its ".png"; the others end in ".jpg". In
// the last case 3 has no partner in the replace list and stays "3".
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadNaming,
    testing::Values(NamingCase{"Description",
                               0,
                               "?1_",
                               "_?2",
                               "",
                               "",
                               {"旅行_图片1_1.jpg", "旅行_图片2_2.jpg", "旅行_图片3_3.jpg"}},
                    NamingCase{"Sequence",
                               1,
                               "?9-",
                               "-?6of?7",
                               "",
                               "",
                               {"0002-1-1of3.jpg", "0002-2-1of3.jpg", "0002-3-1of3.jpg"}},
                    NamingCase{
                        "Address", 2, "", "", "1|2", "一|二", {"3.jpg", "一.jpg", "二.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadRunTest, AlbumFoldersTakeTheirPrefixAndSuffix) {
    ServeAndList(ThreePosts());
    // The album is second in the listing, so "?9 " becomes "0002 ".
    SetFieldText(save().albumPrefix, QStringLiteral("?9 "));
    SetFieldText(save().albumSuffix, QStringLiteral("?2"));
    Download({1});

    // "?2" is no escape of folder names: only its question mark goes.
    EXPECT_EQ(Pictures(BlogFolder() + "0002 旅行2/"), QStringList({"1.jpg", "2.jpg", "3.jpg"}));
}

TEST_F(DownloadRunTest, WithoutAlbumFoldersAllAlbumsShareTheBlogFolder) {
    ServeAndList(ThreePosts());
    // Mode 1 puts the pictures straight into the blog folder instead of a folder per album.
    save().albumFolderMode = 1;
    save().nameBase = 0;
    // Both albums have a "图片1"; the album's name in front keeps the two apart without numbering.
    SetFieldText(save().filePrefix, QStringLiteral("?1 "));
    Download({0, 1});

    EXPECT_EQ(Pictures(BlogFolder()), QStringList({"旅行 图片1.jpg", "旅行 图片2.jpg",
                                                   "旅行 图片3.jpg", "海边 图片1.jpg"}));
    // One record for the shared folder: the album downloaded last.
    EXPECT_EQ(ReadDownloadRecord(BlogFolder()), Original(2, 1));
}

// Here nothing in the names tells the albums apart, so both want "图片1.jpg" and one of them has to
// be numbered.
TEST_F(DownloadRunTest, AlbumsSharingTheBlogFolderKeepEveryPictureRunAfterRun) {
    ServeAndList(ThreePosts());
    save().albumFolderMode = 1;
    save().nameBase = 0;
    // The second run gives the same names again rather than numbering around the first's files.
    for (int run = 1; run <= 2; ++run) {
        const DownloadTally tally = Download({0, 1});
        EXPECT_EQ(tally.pictures, 4u) << run;
        EXPECT_EQ(tally.failed, 0u) << run;
        EXPECT_EQ(Pictures(BlogFolder()),
                  QStringList({"图片1(1).jpg", "图片1.jpg", "图片2.jpg", "图片3.jpg"}))
            << run;
    }
    // The sizes show who got which name: 3000 bytes is the picture of "海边", the first album, and
    // 3100 the first picture of "旅行", which was given the number.
    EXPECT_EQ(QFileInfo(BlogFolder() + "图片1.jpg").size(), 3000);
    EXPECT_EQ(QFileInfo(BlogFolder() + "图片1(1).jpg").size(), 3100);
}

TEST_F(DownloadRunTest, DuplicateNamesAreNumbered) {
    ServeAndList({MakePost("旅行", 1, {Pic(3000), Pic(3001), Pic(3002)})});
    save().nameBase = 2;
    // The address names 1, 2 and 3 all turn into x, so three pictures ask for the same file. With
    // names from the address the number follows the whole name, extension included, and the
    // extension is added again.
    SetFieldText(save().replaceFrom, QStringLiteral("1|2|3"));
    SetFieldText(save().replaceTo, QStringLiteral("x|x|x"));
    Download({0});

    EXPECT_EQ(Pictures(AlbumFolder("旅行")),
              QStringList({"x.jpg", "x.jpg(1).jpg", "x.jpg(2).jpg"}));
}

TEST_F(DownloadRunTest, HostileAndLongNamesStayInsideTheSaveFolder) {
    // Each of the 300 characters takes three bytes in UTF-8, 900 in all, far beyond the 255 bytes
    // that common file systems allow for one name.
    const std::string longTitle = [] {
        std::string title;
        for (int i = 0; i < 300; ++i)
            title += "长";
        return title;
    }();
    ServeAndList({MakePost("../../逃逸", 1, {Pic(3000)}), MakePost(longTitle, 2, {Pic(3100)}),
                  MakePost("...", 3, {Pic(3200)})},
                 [&](Site& site) { site.blogs[0].title = longTitle; });
    // Uses the descriptions as file names, so text from the blog reaches the names of files as
    // well as of folders.
    save().nameBase = 0;
    const DownloadTally tally = Download({0, 1, 2});

    EXPECT_EQ(tally.failed, 0u);
    EXPECT_TRUE(window.messages().isEmpty());
    QStringList pictures;
    // Walks the whole work folder rather than the save folder, so that a picture written beside
    // the save folder is found too.
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // The listing keeps the settings in the work folder; everything else is a download.
        if (path == state.workFolder + "soft.dat")
            continue;
        EXPECT_TRUE(path.startsWith(savePath + "/")) << path.toStdString();
        if (path.endsWith(".jpg")) {
            pictures.append(path);
            EXPECT_LE(QFileInfo(path).dir().dirName().toUtf8().size(), 255);
        }
    }
    // Three files for three albums: no name was shortened or cleaned into one that overwrites
    // another.
    EXPECT_EQ(pictures.size(), 3);
}

// --- record, skip mode, lists and after-steps ---------------------------------------------------

TEST_F(DownloadRunTest, TheSkipModeFetchesOnlyWhatIsNewSinceTheLastRun) {
    // On from the first run, which finds no record and so fetches all five pictures.
    save().options |= OPT_SKIPDOWNLOADED;
    ServeAndList(ThreePosts());
    Download({0, 1, 2});
    EXPECT_EQ(PicturesServed(), 5);
    // The record holds the address of the album's first picture, the mark by which the next run
    // knows where to end.
    EXPECT_EQ(ReadDownloadRecord(AlbumFolder("旅行")), Original(2, 1));

    server->edit([](Site& site) {
        Blog& blog = site.blogs[0];
        // The new post goes in front and moves the others up by one, so "旅行", index 1 until now,
        // is posts[2] in the line that adds a picture to it.
        blog.posts.insert(blog.posts.begin(), MakePost("新作", 0, {Pic(2000), Pic(2100)}));
        // Pictures added at the end of a post come after the recorded first one.
        blog.posts[2].pictures.push_back(Pic(2200));
    });
    ListAgain();
    ASSERT_EQ(state.listed.albumList.count(), 4);
    const DownloadTally tally = Download({0, 1, 2, 3});

    // The 5 of the first run and the 2 of "新作". The picture added to "旅行" is not fetched: the
    // album's first picture already matches the record, so the run takes nothing from there on.
    EXPECT_EQ(PicturesServed(), 7);
    EXPECT_EQ(tally.pictures, 2u);
    EXPECT_EQ(Pictures(AlbumFolder("新作")), QStringList({"1.jpg", "2.jpg"}));
    EXPECT_EQ(Pictures(AlbumFolder("旅行")), QStringList({"1.jpg", "2.jpg", "3.jpg"}));
    EXPECT_EQ(ReadDownloadRecord(AlbumFolder("新作")), Original(0, 1));
}

// Albums the app interface listed bring their pictures along: the run reads no post page,
// knows every picture from the start and saves the originals.
TEST_F(DownloadRunTest, AnInterfaceListedBlogNeedsNoPostPage) {
    Site site;
    site.blogs.push_back(BlogOf(ThreePosts()));
    Serve(std::move(site), [this](const std::string& line) {
        std::lock_guard lock(repliesMutex);
        replies.push_back(line);
    });
    // The interface's address is known only once the server is up, and the listing reads it, so
    // these settings stand between the two. That is why this test does not use ServeAndList().
    state.moreSettings.apiBase = QString::fromStdString(server->baseUrl());
    state.moreSettings.listSource = LIST_SOURCE_APP;
    ListAgain();
    baseline = ThreadCount();
    const DownloadTally tally = Download({0, 1, 2});

    EXPECT_EQ(tally.pictures, 5u);
    EXPECT_EQ(tally.failed, 0u);
    EXPECT_EQ(Pictures(AlbumFolder("旅行")), QStringList({"1.jpg", "2.jpg", "3.jpg"}));
    // 3200 bytes is the size served for the PNG, so the original arrived although the file is
    // named ".jpg".
    EXPECT_EQ(QFileInfo(AlbumFolder("旅行") + "2.jpg").size(), 3200);
    for (const std::string& reply : Replies())
        EXPECT_EQ(reply.find("/post/"), std::string::npos) << reply;
    ASSERT_EQ(window.runStarts().size(), 1);
    // Known when the run starts, 1 + 3 + 1, because the listing brought the pictures. For the same
    // reason no album reports a count later on.
    EXPECT_EQ(window.runStarts()[0].picturesKnown, 5);
    ASSERT_EQ(window.albumStarts().size(), 3);
    EXPECT_EQ(window.albumStarts()[1].pictures, 3);
    EXPECT_TRUE(window.albumCounts().isEmpty());
}

// The archive lists neither tags nor heat; a mobile theme's post page tells both, and the grid
// hears them with the album's end.
TEST_F(DownloadRunTest, APostPageTellsTheTagsAndHeatTheArchiveDidNot) {
    std::vector<Post> posts = ThreePosts();
    posts[1].tags = {"海", "旅行"};
    posts[1].hot = 120;
    ServeAndList(std::move(posts),
                 [](Site& site) { site.blogs[0].theme = fakelofter::Theme::Mobile; });
    // Without this the test would show nothing: the tags have to be missing after the listing for
    // the post page to supply them.
    ASSERT_FALSE(state.listed.albumList.at(1).tags.has_value());
    Download({1});

    const ST_PERLISTRECORD& album = state.listed.albumList.at(1);
    EXPECT_EQ(album.tags, QStringList({"海", "旅行"}));
    EXPECT_EQ(album.heat, 120);
    ASSERT_EQ(window.albumEnds().size(), 1);
    EXPECT_EQ(window.albumEnds()[0].facts.tags, album.tags);
    EXPECT_EQ(window.albumEnds()[0].facts.heat, 120);
    EXPECT_EQ(window.albumEnds()[0].facts.postType, 2);
}

TEST_F(DownloadRunTest, ListOnlyWritesOneListPerAlbumAndFetchesNoPicture) {
    ServeAndList(ThreePosts());
    // With this option the run writes the picture addresses to a list file and leaves the fetching
    // to others.
    save().options |= OPT_THUNDERONLY;
    const DownloadTally tally = Download({0, 1});

    EXPECT_EQ(PicturesServed(), 0);
    // The addresses written count as pictures, 1 + 3, although the server sent none.
    EXPECT_EQ(tally.pictures, 4u);
    EXPECT_EQ(tally.failed, 0u);
    QFile list(AlbumFolder("旅行") + "旅行.lst");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // One address to a line, the last one closed with CR LF too, and each with its real extension:
    // the second ends in ".png".
    EXPECT_EQ(list.readAll(),
              (Original(2, 1) + "\r\n" + Original(2, 2, "png") + "\r\n" + Original(2, 3) + "\r\n")
                  .toLatin1());
    EXPECT_TRUE(QFile::exists(AlbumFolder("海边") + "海边.lst"));
    EXPECT_TRUE(Pictures(AlbumFolder("旅行")).isEmpty());
    // A record would make a later run in the skip mode pass over pictures that were not fetched.
    EXPECT_FALSE(QFile::exists(AlbumFolder("旅行") + RECORD_FILE_NAME));
    EXPECT_EQ(Ended(window).failed, 0u);
}

TEST_F(DownloadRunTest, TheOriginalNameFileListsTheDescriptions) {
    ServeAndList(ThreePosts());
    save().options |= OPT_ORIGNAMEFILE;
    Download({1});

    QFile names(AlbumFolder("旅行") + "旅行.txt");
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    // The file is UTF-16, low byte first, behind the mark FF FE. Each line is 5 units, 10 bytes,
    // so the text after the mark takes 30 bytes.
    const QString lines = QStringLiteral("图片1\r\n图片2\r\n图片3\r\n");
    EXPECT_EQ(names.readAll(),
              QByteArray("\xff\xfe") +
                  QByteArray(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2));
}

TEST_F(DownloadRunTest, FormatAndOrderAreFixedAfterTheDownload) {
    // Its address ends in ".jpg" while its bytes are a PNG, so the format fix has to go by the
    // content and rename "1.jpg" to "1.png".
    Picture disguised = Pic(3000);
    disguised.format = PictureFormat::Png;
    ServeAndList({MakePost("旅行", 1, {disguised, Pic(3100)})});
    save().options |= OPT_FIXFORMAT | OPT_FIXORDER;
    Download({0});

    const QString folder = AlbumFolder("旅行");
    ASSERT_EQ(Pictures(folder), QStringList({"1.png", "2.jpg"}));
    const qint64 first = QFileInfo(folder + "1.png").lastModified().toSecsSinceEpoch();
    const qint64 second = QFileInfo(folder + "2.jpg").lastModified().toSecsSinceEpoch();
    // The order fix sets the file times a minute apart with the first picture newest, so a folder
    // sorted by date, newest first, shows the post's order.
    EXPECT_EQ(first - second, 60);
}

// --- stops --------------------------------------------------------------------------------------

// Presses "下载" again, as the user stopping the run, at the first picture the run collects or
// at the first that ends.
class StoppingWindow : public RecordingWindow {
  public:
    enum Trigger { PictureFound, PictureEnded };

    StoppingWindow(AppState& state, PoolControl& control, Trigger trigger)
        : state_(state)
        , control_(control)
        , trigger_(trigger) {}

    // The event is recorded before the press, so the one that caused the stop is in the window's
    // lists as well.
    void picturesFound(int albumIndex, int count) override {
        RecordingWindow::picturesFound(albumIndex, count);
        if (trigger_ == PictureFound)
            press();
    }
    void pictureFinished(const PictureEnd& end) override {
        RecordingWindow::pictureFinished(end);
        if (trigger_ == PictureEnded)
            press();
    }

  private:
    // Presses once: the exchange lets the first matching event through and turns away later ones,
    // even if two arrive together. PrepareDownload() returns false because a press during a run is
    // a request to stop, not a start.
    void press() {
        if (!pressed_.exchange(true)) {
            EXPECT_FALSE(PrepareDownload(state_, control_));
        }
    }

    AppState& state_;
    PoolControl& control_;
    const Trigger trigger_;
    std::atomic<bool> pressed_{false};
};

TEST_F(DownloadRunTest, AStopWhileThePoolRunsEndsTheRunWithoutARecord) {
    std::vector<Picture> six(6, Pic(3000));
    ServeAndList({MakePost("海边", 1, six), MakePost("旅行", 2, six)},
                 [](Site& site) { site.options.delayMs = 200; });
    // Two threads and a delay of 200 ms per reply leave pictures of the first album waiting when
    // the first one ends, so the stop has something to cut off.
    state.softData.downParams[SITE_LOFTER].threadCount = 2;
    StoppingWindow stopping(state, control, StoppingWindow::PictureEnded);
    Download({0, 1}, stopping);

    // The second album was never begun, which is why its folder must not exist below.
    EXPECT_EQ(stopping.albumStarts().size(), 1);
    ASSERT_EQ(stopping.albumEnds().size(), 1);
    EXPECT_EQ(stopping.albumEnds()[0].outcome(), JobOutcome::Stopped);
    ASSERT_EQ(stopping.runEnds().size(), 1);
    EXPECT_TRUE(stopping.runEnds()[0].stopped);
    EXPECT_EQ(state.run.downState, DOWN_IDLE);
    EXPECT_FALSE(QFile::exists(AlbumFolder("海边") + RECORD_FILE_NAME));
    EXPECT_FALSE(QFileInfo::exists(AlbumFolder("旅行")));
    // The run ended only once its transfers had: nothing of it runs on, and only the pictures
    // told as saved are on disk.
    EXPECT_LE(ThreadCount(), baseline);
    int saved = 0;
    for (const PictureEnd& end : stopping.pictureEnds())
        saved += end.failure == FetchFailure::None ? 1 : 0;
    // At least one, as the stop is pressed by a picture's end, and fewer than six, or the stop
    // would have come too late to matter.
    EXPECT_GE(saved, 1);
    EXPECT_LT(saved, 6);
    EXPECT_EQ(Pictures(AlbumFolder("海边")).size(), saved);
}

// Albums overlap, yet a stop ends only the albums it cuts off: one whose pictures all ended
// before it keeps its outcome and its record, though it finishes after the albums before it.
TEST_F(DownloadRunTest, AStopEndsOnlyTheAlbumsItCutsOff) {
    // At 100 KB a second the first picture takes about four seconds and the second a few
    // hundredths of one. The later album's picture therefore ends first and presses the stop while
    // the earlier album is still loading.
    ServeAndList({MakePost("海边", 1, {Pic(400000)}), MakePost("旅行", 2, {Pic(3000)})},
                 [](Site& site) { site.options.rateKBps = 100; });
    // Enough threads for the second album's page and picture to be fetched beside the slow one.
    state.softData.downParams[SITE_LOFTER].threadCount = 3;
    StoppingWindow stopping(state, control, StoppingWindow::PictureEnded);
    Download({0, 1}, stopping);

    // The picture cut off by the stop is not reported as ended, neither saved nor failed.
    ASSERT_EQ(stopping.pictureEnds().size(), 1);
    EXPECT_EQ(stopping.pictureEnds()[0].albumIndex, 1);
    ASSERT_EQ(stopping.albumEnds().size(), 2);
    // The ends are told in the order of the albums, though album 1 had its picture long before
    // album 0 was stopped.
    EXPECT_EQ(stopping.albumEnds()[0].albumIndex, 0);
    EXPECT_EQ(stopping.albumEnds()[0].outcome(), JobOutcome::Stopped);
    EXPECT_EQ(stopping.albumEnds()[1].albumIndex, 1);
    EXPECT_EQ(stopping.albumEnds()[1].outcome(), JobOutcome::Done);
    EXPECT_TRUE(stopping.runEnds()[0].stopped);
    EXPECT_FALSE(QFile::exists(AlbumFolder("海边") + RECORD_FILE_NAME));
    EXPECT_TRUE(Pictures(AlbumFolder("海边")).isEmpty());
    EXPECT_TRUE(QFile::exists(AlbumFolder("旅行") + RECORD_FILE_NAME));
    EXPECT_EQ(Pictures(AlbumFolder("旅行")).size(), 1);
}

TEST_F(DownloadRunTest, AStopWhileThePostIsReadDownloadsNothing) {
    ServeAndList(ThreePosts());
    StoppingWindow stopping(state, control, StoppingWindow::PictureFound);
    const DownloadTally tally = Download({1, 2}, stopping);

    EXPECT_EQ(PicturesServed(), 0);
    EXPECT_EQ(tally.failed, 0u);
    EXPECT_EQ(stopping.albumStarts().size(), 1);
    // A single report of one picture: the stop took hold before the page's second picture was
    // collected, and "晚霞" was not begun.
    EXPECT_EQ(stopping.picturesFoundCounts(), QList<int>({1}));
    EXPECT_TRUE(Ended(stopping).failed == 0 && stopping.runEnds()[0].stopped);
    EXPECT_EQ(state.run.downState, DOWN_IDLE);
}

// A stopped run leaves no empty folder of its own; a folder that was there before stays, empty or
// not.
TEST_F(DownloadRunTest, AStopRemovesTheEmptyFoldersTheRunMade) {
    ServeAndList(ThreePosts());
    StoppingWindow stopping(state, control, StoppingWindow::PictureFound);
    Download({1}, stopping);
    ASSERT_TRUE(stopping.runEnds()[0].stopped);
    // The stop came before any picture was saved, so both the album's folder and the blog folder
    // above it are empty and go. The save folder itself stays.
    EXPECT_FALSE(QFileInfo::exists(AlbumFolder("旅行")));
    EXPECT_FALSE(QFileInfo::exists(BlogFolder()));
    EXPECT_TRUE(QFileInfo(savePath).isDir());

    // Now the folders are there before the run: "旅行" is the album it stops in, and "海边" is not
    // selected at all. Both are empty and both must stay.
    ASSERT_TRUE(QDir().mkpath(AlbumFolder("旅行")));
    ASSERT_TRUE(QDir().mkpath(AlbumFolder("海边")));
    // The first window has used up its only press, so the second run needs a new one.
    StoppingWindow again(state, control, StoppingWindow::PictureFound);
    Download({1, 2}, again);
    ASSERT_TRUE(again.runEnds()[0].stopped);
    EXPECT_TRUE(QFileInfo(AlbumFolder("旅行")).isDir());
    EXPECT_TRUE(QFileInfo(AlbumFolder("海边")).isDir());
    EXPECT_FALSE(QFileInfo::exists(AlbumFolder("晚霞")));
}

// --- failed pictures and thread counts ----------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Gets both the picture and the download settings, because a refusal can come from either: the
    // host's answer or the user's size limits.
    std::function<void(Picture&, ST_DOWNPARAM&)> refuse;
    // The failure expected, with the HTTP status that came along.
    PictureFault fault;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RefusedPicture : public DownloadRunTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedPicture, LeavesNoFileAndIsCountedAsFailed) {
    Picture refused = Pic(4000);
    // Comes before the listing, since the picture is copied into the post there and later changes
    // to it would not reach the server.
    GetParam().refuse(refused, state.softData.downParams[SITE_LOFTER]);
    ServeAndList({MakePost("旅行", 1, {Pic(20000), refused})});
    const DownloadTally tally = Download({0});

    const QString folder = AlbumFolder("旅行");
    EXPECT_EQ(Pictures(folder), QStringList({"1.jpg"}));
    EXPECT_EQ(QFileInfo(folder + "1.jpg").size(), 20000);
    EXPECT_EQ(tally.failed, 1u);
    EXPECT_EQ(Ended(window).failed, 1u);
    // The failed picture is told with its address and why.
    const QList<PictureEnd> ends = window.pictureEnds();
    ASSERT_EQ(ends.size(), 2);
    // The two pictures may end in either order, so the failed one is looked up by its failure.
    const PictureEnd& failed = ends[0].failure != FetchFailure::None ? ends[0] : ends[1];
    EXPECT_EQ(failed.url, Original(1, 2));
    EXPECT_NE(failed.failure, FetchFailure::None);
    // The count of finished pictures includes the failed one.
    EXPECT_EQ(ends[1].done, 2);
    // The record would claim the missing picture is on disk; the next run fetches it again.
    EXPECT_FALSE(QFile::exists(folder + RECORD_FILE_NAME));
    // The album's end tells why, with the host's status when it refused.
    ASSERT_EQ(window.albumEnds().size(), 1);
    EXPECT_EQ(window.albumEnds()[0].faults, QList<PictureFault>({GetParam().fault}));
}

// A minimum of 10 K lies between the two sizes, refusing 4000 bytes and letting 20000 through; the
// host did answer, so that fault has status 200. In the other case the host refuses with 403.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedPicture,
    testing::Values(RefusalCase{"BelowTheSizeWindow",
                                [](Picture&, ST_DOWNPARAM& down) { down.minSizeK = 10; },
                                {FetchFailure::OutsideSizeWindow, 200}},
                    RefusalCase{"ForbiddenByTheHost",
                                [](Picture& picture, ST_DOWNPARAM&) { picture.status = 403; },
                                {FetchFailure::ErrorStatus, 403}}),
    [](const auto& info) { return std::string(info.param.name); });

class DownloadThreads : public DownloadRunTest, public testing::WithParamInterface<int> {};

TEST_P(DownloadThreads, SavesEveryPictureAtItsServedSize) {
    const int threads = GetParam();
    // One thread rests 2 s between pictures: two pictures show it.
    const int count = threads == 1 ? 2 : 20;
    std::vector<Picture> pictures;
    // The sizes climb by 100 from 2000, so a picture saved under another's name shows up in the
    // size check.
    for (int i = 0; i < count; ++i)
        pictures.push_back(Pic(std::uint64_t(2000 + 100 * i)));
    ServeAndList({MakePost("旅行", 1, pictures)});
    state.softData.downParams[SITE_LOFTER].threadCount = uint16_t(threads);
    const DownloadTally tally = Download({0});

    EXPECT_EQ(tally.pictures, uint32_t(count));
    EXPECT_EQ(tally.failed, 0u);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(QFileInfo(AlbumFolder("旅行") + QStringLiteral("%1.jpg").arg(i + 1)).size(),
                  2000 + 100 * i);
    EXPECT_EQ(Ended(window).failed, 0u);
}

// One thread, and 15 for 20 pictures, so that some thread has to fetch more than one.
INSTANTIATE_TEST_SUITE_P(Table, DownloadThreads, testing::Values(1, 15));

// The next album's post page is read while an album downloads, on a thread the album leaves
// free or the one the previous page was read on, but not while as many of the album's pictures
// wait as the run has threads: two albums of two slow pictures each.
struct PrefetchCase {
    const char* name;
    uint16_t threads;
    int picturesBeforePage; // of the first album
};

class NextPostPage : public DownloadRunTest, public testing::WithParamInterface<PrefetchCase> {};

TEST_P(NextPostPage, IsReadMeanwhileUnlessPicturesWaitForEveryThread) {
    // At 100 KB a second each picture takes about 0.4 s, long enough for the next post's page to
    // arrive before it.
    const std::vector<Picture> two{Pic(40000), Pic(40000)};
    ServeAndList({MakePost("海边", 1, two), MakePost("旅行", 2, two)},
                 [](Site& site) { site.options.rateKBps = 100; });
    state.softData.downParams[SITE_LOFTER].threadCount = GetParam().threads;
    const DownloadTally tally = Download({0, 1});

    EXPECT_EQ(tally.pictures, 4u);
    EXPECT_EQ(tally.failed, 0u);
    EXPECT_EQ(Pictures(AlbumFolder("旅行")), QStringList({"1.jpg", "2.jpg"}));
    // How many of the first album's pictures had arrived when the second post's page had.
    int firstAlbumPicturesBefore = -1;
    // The log is in the order the replies ended, so counting the first album's pictures up to the
    // second post's page tells how many came before it. A result of -1 means that the page was
    // never asked for.
    int firstAlbumPictures = 0;
    for (const std::string& reply : Replies()) {
        if (reply.starts_with("GET /blog/post/1a2b_2"))
            firstAlbumPicturesBefore = firstAlbumPictures;
        else if (reply.starts_with("GET /img/blog/1a2b_1/"))
            ++firstAlbumPictures;
    }
    EXPECT_EQ(firstAlbumPicturesBefore, GetParam().picturesBeforePage);
}

// With three or two threads the page arrives before either picture, so 0. A single thread has both
// pictures waiting for it and reads the page after them, so 2.
INSTANTIATE_TEST_SUITE_P(Table, NextPostPage,
                         testing::Values(PrefetchCase{"AThreadIsFree", 3, 0},
                                         PrefetchCase{"ThePreviousPagesThreadIsKept", 2, 0},
                                         PrefetchCase{"TheOnlyThreadServesThePicturesFirst", 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the window ---------------------------------------------------------------------------------

TEST_F(DownloadRunTest, ARunShowsItsProgressAndRestoresTheWindow) {
    ServeAndList(ThreePosts());
    save().options |= OPT_OPENFOLDER;
    // Leaves out the middle album, so that places in the run and in the listing are counted
    // differently.
    const DownloadTally tally = Download({0, 2});

    EXPECT_EQ(tally.pictures, 2u);
    const QStringList events = window.events();
    // Only the opening events have a fixed order. Albums overlap after that, so the later ones are
    // counted instead.
    EXPECT_EQ(events.first(4),
              QStringList({"runStarted", "albumStarted", "picturesCounted", "picturesFound"}));
    // Each post page tells how many pictures its album has.
    EXPECT_EQ(window.albumCounts(), (QList<std::pair<int, int>>{{0, 1}, {2, 1}}));
    EXPECT_EQ(events.count("albumStarted"), 2);
    EXPECT_EQ(events.count("albumFinished"), 2);
    EXPECT_EQ(events.last(), QStringLiteral("runFinished"));
    ASSERT_EQ(window.albumStarts().size(), 2);
    // The position counts the run's albums from 1, while albumIndex is the place in the listing,
    // counted from 0. "晚霞" is the second of two albums here and has index 2.
    EXPECT_EQ(window.albumStarts()[1].position, 2);
    EXPECT_EQ(window.albumStarts()[1].albums, 2);
    EXPECT_EQ(window.albumStarts()[1].albumIndex, 2);
    EXPECT_EQ(window.albumStarts()[1].name, QStringLiteral("晚霞"));
    ASSERT_EQ(window.pictureEnds().size(), 2);
    // Progress is counted per album: 1 of 1 for the second album, not 2 of 2 for the run.
    EXPECT_EQ(window.pictureEnds()[1].done, 1);
    EXPECT_EQ(window.pictureEnds()[1].total, 1);
    EXPECT_GT(window.pictureEnds()[1].bytes, 0);
    ASSERT_EQ(window.runEnds().size(), 1);
    EXPECT_EQ(window.runEnds()[0].tally.pictures, 2u);
    EXPECT_FALSE(window.runEnds()[0].stopped);
    // The folder to open is that of the last album.
    EXPECT_EQ(window.runEnds()[0].folderToOpen, AlbumFolder("晚霞"));
    EXPECT_EQ(state.listed.albumList.selectedCount, 2u);
    EXPECT_EQ(state.run.downState, DOWN_IDLE);
    EXPECT_TRUE(window.messages().isEmpty());
}

TEST_F(DownloadRunTest, ThePressDuringARunAsksForAStop) {
    // No run is needed: PrepareDownload() tells a stop from a start by this state alone.
    state.run.downState = DOWN_RUNNING;
    EXPECT_FALSE(PrepareDownload(state, control));
    EXPECT_EQ(state.run.downState, DOWN_ABORT);
    EXPECT_TRUE(control.stopFlag());

    state.run.downState = DOWN_IDLE;
    EXPECT_TRUE(PrepareDownload(state, control));
    EXPECT_EQ(state.run.downState, DOWN_RUNNING);
    // A start clears the flag that the last stop raised; otherwise the new run would end at once.
    EXPECT_FALSE(control.stopFlag());
}

// A typed or pasted save path that a run used is among the recent paths, in soft.dat too, so
// that the next start shows it; a second run does not add it again.
TEST_F(DownloadRunTest, TheSavePathOfARunIsRemembered) {
    // The first run reports the path it added, the second an empty one because the path is known
    // by then.
    for (const QString& expected : {savePath + "/", QString()}) {
        RecordingWindow run;
        ASSERT_TRUE(PrepareDownload(state, control));
        // The typed path has blanks around it and no closing slash; it is remembered without the
        // blanks and with the slash. Nothing is listed here, so the run has no album to fetch, yet
        // it starts and keeps the path.
        DownJobFunc(state, control, run, {" " + savePath + " ", {}, state.jobSettings()});
        ASSERT_EQ(run.runStarts().size(), 1);
        EXPECT_EQ(run.runStarts()[0].rememberedPath, expected);
    }
    // Read back from the file into fresh settings, which shows that the path was written to disk
    // and not just kept in memory.
    ST_SOFTDATA saved{};
    EXPECT_TRUE(LoadSettings(saved, state.workFolder).isEmpty());
    EXPECT_EQ(RecentEntries(saved, RECENT_PATHS), QStringList{savePath + "/"});
}

// A press that ends before anything is downloaded. The path and messages are functions because the
// save folder is not known when the table is built, only once the test runs.
struct EarlyEndCase {
    const char* name;
    std::function<QString(const QString& savePath)> prepare; // returns the save path to type
    std::function<QStringList(const QString& typed)> messages;
    // Whether the window hears of a run at all; if it does, it has to hear the end as well as the
    // start.
    bool runStarted;
};

void PrintTo(const EarlyEndCase& early, std::ostream* out) {
    *out << early.name;
}

class EarlyEnd : public DownloadRunTest, public testing::WithParamInterface<EarlyEndCase> {};

TEST_P(EarlyEnd, ShowsWhyAndReturnsToIdle) {
    // Sets up the obstacle, if the case has one, before the run begins.
    const QString typed = GetParam().prepare(savePath);
    ASSERT_TRUE(PrepareDownload(state, control));
    const DownloadTally tally =
        DownJobFunc(state, control, window, {typed, {}, state.jobSettings()});

    EXPECT_EQ(window.messages(), GetParam().messages(typed));
    EXPECT_EQ(tally.pictures, 0u);
    // Each early way out has to reset the state, or the next press would be taken for a stop.
    EXPECT_EQ(state.run.downState, DOWN_IDLE);
    EXPECT_EQ(window.runStarts().size(), GetParam().runStarted ? 1 : 0);
    EXPECT_EQ(window.runEnds().size(), GetParam().runStarted ? 1 : 0);
}

// The first two cases fail on the save path, before the run is announced. In the third the path is
// good, so the run starts, finds no album and ends with its message.
INSTANTIATE_TEST_SUITE_P(
    Table, EarlyEnd,
    testing::Values(
        EarlyEndCase{"NoSavePath", [](const QString&) { return QStringLiteral("  "); },
                     [](const QString&) { return QStringList({"请先设置保存路径"}); }, false},
        EarlyEndCase{"AFileInTheWay",
                     [](const QString& path) {
                         // An ordinary file takes the save folder's name, so no folder can be made
                         // below it.
                         QFile file(path);
                         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                         return path + "/pictures";
                     },
                     [](const QString& typed) {
                         // "/pictures" has nine characters; cutting them off leaves the path of
                         // the file in the way, which is the one the message names.
                         return QStringList({typed.chopped(9), "请检测设置的保存路径是否有误"});
                     },
                     false},
        EarlyEndCase{"NoAlbumSelected", [](const QString& path) { return path; },
                     [](const QString&) { return QStringList({NoAlbumSelectedMessage()}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
