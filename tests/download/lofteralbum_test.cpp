#include "download/lofteralbum.h"

#include "download/recordfiles.h"
#include "sites/lofterpost.h"
#include "state/appstate.h"
#include "support/qstringprinter.h"
#include "support/recordingwindow.h"
#include "support/servicetest.h"

#include <QDir>

#include <gtest/gtest.h>

#include <thread>

using fakelofter::Blog;

namespace {

class LofterAlbumTest : public ServiceTest {
  protected:
    void SetUp() override {
        state.listed.siteIndex = SITE_LOFTER;
        state.softData.saveParams[SITE_LOFTER].nameBase = 0;
        state.run.picJobs.folder = dir.path() + u'/';
        state.run.downState = DOWN_RUNNING;
    }

    // Serves a blog of three posts (so that the middle one has neighbours on its page) and
    // adds the middle one as album 0, as the listing would.
    void ServeBlog() {
        Blog blog = MakeBlog({"前", "旅行", "后"}, 2);
        blog.posts[1].pictures.resize(3);
        Serve(std::move(blog));
        AddAlbumAt(BlogAddress() + "\\post/1a2b_2");
    }

    void AddAlbumAt(const QString& pageUrl) {
        ST_PERLISTRECORD album;
        album.name = QStringLiteral("旅行");
        album.pageUrl = pageUrl;
        AddAlbum(state.listed.albumList, album);
    }

    // Reads the album's post page and offers its pictures, as the download run does.
    void OfferPictures(JobWindow& to) {
        const ServicePage page =
            FetchLofterPost(state.listed.albumList.at(0).pageUrl, ServiceFetch());
        ASSERT_EQ(page.failure, PageFailure::None);
        GetLofterPictures(state, to, state.softData.saveParams[SITE_LOFTER], 0, page.text);
    }

    // The addresses of the album's pictures as its page links them.
    QStringList PageAddresses() const {
        QStringList addresses;
        for (const std::string& url : server->pictureUrls(false)) {
            if (url.find("/1a2b_2/") != std::string::npos)
                addresses.append(QString::fromStdString(url));
        }
        return addresses;
    }
};

TEST_F(LofterAlbumTest, OffersThePostsOwnPicturesInPageOrder) {
    ServeBlog();
    OfferPictures(window);

    const QStringList expected = PageAddresses();
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(state.run.picJobs.urls, expected);
    EXPECT_EQ(state.run.picJobs.fileNames, QStringList({"图片1.jpg", "图片2.jpg", "图片3.jpg"}));
    // The referring page as a browser names it: no backslash, no doubled slash.
    const QString referer = QStringLiteral("Referer: ") +
                            QString::fromStdString(server->blogUrl("blog")) + "post/1a2b_2";
    EXPECT_EQ(state.run.picJobs.headerTexts, QStringList({referer, referer, referer}));
    EXPECT_TRUE(window.messages().isEmpty());
}

TEST_F(LofterAlbumTest, TheRecordedPictureEndsTheOffers) {
    ServeBlog();
    auto& params = state.softData.saveParams[SITE_LOFTER];
    params.options = OPT_SKIPDOWNLOADED;
    const QString albumFolder = state.run.picJobs.folder + "旅行/";
    ASSERT_TRUE(QDir().mkpath(albumFolder));
    WriteDownloadRecord(PageAddresses().at(1), albumFolder);
    OfferPictures(window);

    EXPECT_EQ(state.run.picJobs.urls, PageAddresses().mid(0, 1));
    EXPECT_EQ(state.run.downState, DOWN_ALBUMDONE);
    // The third picture was never offered.
    EXPECT_EQ(window.picturesFoundCounts(), QList<int>({1}));
}

// Presses "终止下载" as the first picture is taken.
class StoppingWindow : public RecordingWindow {
  public:
    explicit StoppingWindow(AppState& state)
        : state_(state) {}
    void picturesFound(int albumIndex, int count) override {
        RecordingWindow::picturesFound(albumIndex, count);
        state_.run.downState = DOWN_ABORT;
    }

  private:
    AppState& state_;
};

TEST_F(LofterAlbumTest, AStopKeepsTheFirstPictureAndOffersNoMore) {
    ServeBlog();
    StoppingWindow stopping(state);
    std::thread job([&] { OfferPictures(stopping); });
    job.join();

    EXPECT_EQ(state.run.picJobs.count(), 1);
    EXPECT_EQ(state.run.downState, DOWN_ABORT);
}

} // namespace
