/*
 * Runs GetLofterPictures against pages served over HTTP and checks what it leaves in the
 * application state: the offered addresses, file names, referring pages and the final download
 * state. The fixture sets up a temporary folder and a running download; a test then serves a fake
 * blog or one literal page, adds an album that points at it and asks for album 0. Expected
 * addresses of the blog come from the fake server itself, so that server has to exist whenever
 * they are read. The window only records, which lets tests look for messages and status texts
 * afterwards.
 */
#include "sites/lofterpictures.h"

#include "download/recordfiles.h"
#include "fakelofter.h"
#include "model/appstate.h"
#include "model/controlids.h"
#include "support/qstringprinter.h"
#include "support/recordingwindow.h"

#include <httplib.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

using fakelofter::Blog;
using fakelofter::FakeLofter;
using fakelofter::Post;
using fakelofter::Site;

namespace {

// The number sets both the permalink and the age: 2 gives 1a2b_2 and a time of 1699992800000, so
// posts numbered 1, 2, 3 run from newest to oldest.
Post MakePost(const std::string& title, int number, int pictures) {
    Post post;
    post.title = title;
    post.permalink = "1a2b_" + std::to_string(number);
    post.time = 1700000000000LL - number * 3600000LL;
    post.pictures.resize(size_t(pictures));
    return post;
}

class LofterPicturesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.siteIndex = SITE_LOFTER;
        // The names expected below, from 图片1.jpg on, belong to this value; the page table sets 1
        // instead.
        state.softData.saveParams[SITE_LOFTER].nameBase = 0;
        // The closing slash matters: album names are appended to this folder directly.
        state.picJobs.folder = dir.path() + u'/';
        // Differs from the end states the tests look for, so a job that leaves it untouched cannot
        // pass those checks.
        state.downState = DOWN_RUNNING;
    }

    // Serves a blog of three posts (so that the middle one has neighbours on its page) and
    // adds the middle one as album 0, as the listing would.
    void ServeBlog() {
        Blog blog;
        blog.name = "blog";
        blog.title = "春日手帖";
        blog.id = "100001";
        blog.posts = {MakePost("前", 1, 2), MakePost("旅行", 2, 3), MakePost("后", 3, 2)};
        Site site;
        site.blogs.push_back(blog);
        server = std::make_unique<FakeLofter>(std::move(site));
        // The blog's address already ends in a slash, so this one holds a slash and a backslash
        // before "post". The referring page must come out with a single slash there.
        AddAlbumAt(QString::fromStdString(server->blogUrl("blog")) + "\\post/1a2b_2");
    }

    void AddAlbumAt(const QString& pageUrl) {
        ST_PERLISTRECORD album;
        album.name = QStringLiteral("旅行");
        album.pageUrl = pageUrl;
        AddAlbum(state.albumList, album);
    }

    // The addresses of the album's pictures as its page links them.
    QStringList PageAddresses() const {
        QStringList addresses;
        // The blog has 2 + 3 + 2 pictures; the permalink between its slashes leaves the middle
        // post's three.
        for (const std::string& url : server->pictureUrls(false)) {
            if (url.find("/1a2b_2/") != std::string::npos)
                addresses.append(QString::fromStdString(url));
        }
        return addresses;
    }

    QTemporaryDir dir;
    AppState state;
    RecordingWindow window;
    // Stays null until ServeBlog runs, so PageAddresses may be called only after it.
    std::unique_ptr<FakeLofter> server;
};

TEST_F(LofterPicturesTest, OffersThePostsOwnPicturesInPageOrder) {
    ServeBlog();
    GetLofterPictures(state, window, 0);

    const QStringList expected = PageAddresses();
    // Without this check two empty lists would compare equal and the test would prove nothing.
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(state.picJobs.urls, expected);
    EXPECT_EQ(state.picJobs.fileNames, QStringList({"图片1.jpg", "图片2.jpg", "图片3.jpg"}));
    // The referring page as a browser names it: no backslash, no doubled slash.
    const QString referer = QStringLiteral("Referer: ") +
                            QString::fromStdString(server->blogUrl("blog")) + "post/1a2b_2";
    EXPECT_EQ(state.picJobs.headerTexts, QStringList({referer, referer, referer}));
    EXPECT_TRUE(window.messages().isEmpty());
}

TEST_F(LofterPicturesTest, TheRecordedPictureEndsTheOffers) {
    ServeBlog();
    auto& params = state.softData.saveParams[SITE_LOFTER];
    params.options = OPT_SKIPDOWNLOADED;
    const QString albumFolder = state.picJobs.folder + "旅行/";
    ASSERT_TRUE(QDir().mkpath(albumFolder));
    // Only the second address is recorded, and the folder has to exist first. The job offers
    // picture 1, finds picture 2 in the record and ends the album there, leaving one address.
    WriteDownloadRecord(PageAddresses().at(1), albumFolder);
    GetLofterPictures(state, window, 0);

    EXPECT_EQ(state.picJobs.urls, PageAddresses().mid(0, 1));
    EXPECT_EQ(state.downState, DOWN_ALBUMDONE);
    // The third picture was never offered.
    EXPECT_EQ(window.textHistory(IDC_STATE2), QStringList({"已获取到1张图片信息"}));
}

// Presses "终止下载" as the first picture is taken.
class StoppingWindow : public RecordingWindow {
  public:
    explicit StoppingWindow(AppState& state)
        : state_(state) {}
    void setControlText(int id, const QString& text) override {
        RecordingWindow::setControlText(id, text);
        // The state changes inside the job's own call to the window, so the job meets the stop
        // between its first and second picture.
        if (id == IDC_STATE2)
            state_.downState = DOWN_ABORT;
    }

  private:
    AppState& state_;
};

TEST_F(LofterPicturesTest, AStopKeepsTheFirstPictureAndOffersNoMore) {
    ServeBlog();
    StoppingWindow stopping(state);
    std::thread job([&] { GetLofterPictures(state, stopping, 0); });
    // The job has ended before its results are read, so the checks do not race with it.
    job.join();

    EXPECT_EQ(state.picJobs.count(), 1);
    EXPECT_EQ(state.downState, DOWN_ABORT);
}

TEST_F(LofterPicturesTest, AnUnreachablePageYieldsNothingQuietly) {
    ServeBlog();
    // The album keeps its address while the server behind it is gone.
    server.reset();
    GetLofterPictures(state, window, 0);

    EXPECT_EQ(state.picJobs.count(), 0);
    EXPECT_TRUE(window.messages().isEmpty());
}

struct PageCase {
    const char* name;
    const char* page;
    QStringList expected;
};

void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

class LofterPageMarkers : public LofterPicturesTest,
                          public testing::WithParamInterface<PageCase> {};

// Pages of any shape, served as they stand.
TEST_P(LofterPageMarkers, OffersWhatTheContentAreaHolds) {
    httplib::Server host;
    host.Get("/page", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(GetParam().page, "text/html");
    });
    const int port = host.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { host.listen_after_bind(); });
    // stop() below must meet a running server; coming before listening has begun, it could leave
    // the thread serving and join() waiting.
    while (!host.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    AddAlbumAt(QStringLiteral("http://127.0.0.1:%1/page").arg(port));
    state.softData.saveParams[SITE_LOFTER].nameBase = 1;
    GetLofterPictures(state, window, 0);
    host.stop();
    serving.join();

    EXPECT_EQ(state.picJobs.urls, GetParam().expected);
}

// With all markers the avatar before the area and the picture after it are left out, and &amp;
// becomes a plain ampersand. Without any marker the whole page counts, and the address cut before
// its closing quote stays as an empty entry.
INSTANTIATE_TEST_SUITE_P(
    Table, LofterPageMarkers,
    testing::Values(
        PageCase{"AllMarkers",
                 "<img src=\"avatar\"><div class=\"content\"><a href=\"x/view\">d</a>"
                 "<img src=\"a?w=1&amp;h=2\"><img src=\"b\"></div><div class=\"nctitle\">"
                 "<img src=\"next\">",
                 {"a?w=1&h=2", "b"}},
        PageCase{"NoContentMarker",
                 "<img src=\"before\"><a href=\"x/view\"><img src=\"a\"><p class=\"nctitle\">"
                 "<img src=\"after\">",
                 {"a"}},
        PageCase{"NoMarkerAtAll", "<img src=\"a\"><img src=\"b", {"a", ""}},
        PageCase{"NoPicture", "<div class=\"content\"><a href=\"x/view\"><p>text</p>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
