#include "sites/listjob.h"

#include "frontend/statustexts.h"
#include "net/cookiejar.h"
#include "settings/recentlists.h"
#include "sites/appreply.h"
#include "sites/listmessages.h"
#include "sites/servicemessages.h"
#include "state/appstate.h"
#include "support/qstringprinter.h"
#include "support/recordingwindow.h"
#include "support/servicetest.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using fakelofter::Blog;
using fakelofter::FakeLofter;
using fakelofter::Hit;
using fakelofter::Post;
using fakelofter::Site;

namespace {

// Changes what the stand-in serves once the listing has found the album of index `after`.
class ChangingWindow : public RecordingWindow {
  public:
    // Keeps a reference to the server, which must outlive the window.
    ChangingWindow(FakeLofter& server, int after, std::function<void(Site&)> change)
        : server_(server)
        , after_(after)
        , change_(std::move(change)) {}
    // The album is recorded before the server changes. The change is made within the call, so it
    // is in place before the listing can ask for its next page.
    void albumFound(const AlbumRow& row) override {
        RecordingWindow::albumFound(row);
        if (row.albumIndex == after_)
            server_.edit(change_);
    }

  private:
    FakeLofter& server_;
    const int after_;
    const std::function<void(Site&)> change_;
};

class ListJobTest : public ServiceTest {
  protected:
    // Reads the fixture's own window. A test that lists into another window has to ask LastListEnd
    // for that one.
    ListEnd LastEnd() const { return LastListEnd(window); }
};

TEST_F(ListJobTest, ListsEveryPostAsAnAlbumAndRestoresTheWindow) {
    Serve(MakeBlog({"樱花", "海边", "晚霞"}));
    EXPECT_EQ(List(BlogAddress()), PageFailure::None);

    EXPECT_EQ(AlbumNames(), QStringList({"樱花", "海边", "晚霞"}));
    // The stored address joins the blog's address and the post's path with a backslash; the other
    // expectations for pageUrl rely on the same form.
    EXPECT_EQ(state.listed.albumList.at(1).pageUrl, BlogAddress() + "\\post/1a2b_2");
    EXPECT_EQ(state.listed.albumList.at(2).listIndex, 2);
    EXPECT_EQ(state.listed.blogFolder, QStringLiteral("春日手帖/"));
    EXPECT_EQ(state.listed.blogId, QStringLiteral("100001"));
    EXPECT_EQ(window.shownAlbums().size(), 3);
    EXPECT_TRUE(window.messages().isEmpty());

    // The old albums are cleared before the start is announced, and both come before the first new
    // album.
    EXPECT_EQ(window.events().first(3),
              QStringList({"albumsCleared", "listStarted", "albumFound"}));
    EXPECT_EQ(window.events().last(), QStringLiteral("listEnded"));
    const ListEnd end = LastEnd();
    EXPECT_EQ(end.outcome(), JobOutcome::Done);
    EXPECT_EQ(end.albums, 3);
    EXPECT_EQ(end.source, ListSource::Archive);
    EXPECT_EQ(state.listState, LIST_IDLE);

    // The front-end, not the listing, keeps the address among the recent ones.
    EXPECT_EQ(end.address, BlogAddress());
    // The address is in the end report, but the list of recent ones is still empty after a
    // successful listing.
    EXPECT_TRUE(RecentEntries(state.softData, RECENT_URLS).isEmpty());
}

TEST_F(ListJobTest, ReadsALongBlogPageByPage) {
    Serve(NumberedBlog(120));
    List(BlogAddress());

    EXPECT_EQ(state.listed.albumList.count(), 120);
    // Pages hold 50 posts: 50, 50 and 20. The short third page ends the listing without a fourth
    // call.
    EXPECT_EQ(server->count(Hit::ArchiveCall), 3);
    EXPECT_EQ(state.listed.albumList.at(119).name, QStringLiteral("post 120"));
    EXPECT_TRUE(window.messages().isEmpty());
}

// The archive stops answering after four pages: the albums stay, and the end says the listing is
// not complete.
TEST_F(ListJobTest, AnArchiveThatFailsLaterEndsAnIncompleteListing) {
    Serve(NumberedBlog(1000));
    ChangingWindow breaking(*server, 199, [](Site& site) { site.blogs[0].archiveParams = 3; });
    EXPECT_NE(List(BlogAddress(), breaking), PageFailure::None);
    EXPECT_EQ(state.listed.albumList.count(), 200);
    EXPECT_EQ(LastListEnd(breaking).albums, 200);
    EXPECT_EQ(ListedText(LastListEnd(breaking)), QStringLiteral("获取相册列表未完成，共200个"));
}

// A blog served at the stand-in's root, as a blog on a domain of its own: the address names no
// blog word, and the web archive lists it; a post's address below it selects its album.
TEST_F(ListJobTest, ABlogAtAHostsRootIsListedThroughTheArchive) {
    Site site;
    site.blogs.push_back(NumberedBlog(3));
    // The same blog is now also answered at the bare address, without its name in the path.
    site.options.rootBlog = site.blogs[0].name;
    Serve(site);
    const QString root = QString::fromStdString(server->baseUrl());
    EXPECT_EQ(List(root), PageFailure::None);
    EXPECT_EQ(state.listed.albumList.count(), 3);
    EXPECT_EQ(LastEnd().source, ListSource::Archive);
    EXPECT_TRUE(window.messages().isEmpty()) << window.messages().join(u'\n').toStdString();

    const QString permalink = QString::fromStdString(site.blogs[0].posts[1].permalink);
    EXPECT_EQ(List(root + "post/" + permalink), PageFailure::None);
    // The index counts from zero: posts[1] is album 1.
    EXPECT_EQ(LastEnd().namedAlbum, 1);
    EXPECT_TRUE(state.listed.albumList.at(1).pageUrl.endsWith("post/" + permalink));
}

// Exactly one full page: 50 posts do not tell whether more follow, so a second call is needed, and
// its empty answer is a normal end without a message.
TEST_F(ListJobTest, AFullLastPageEndsWhenTheNextPageIsEmpty) {
    Serve(NumberedBlog(50));
    List(BlogAddress());

    EXPECT_EQ(state.listed.albumList.count(), 50);
    EXPECT_EQ(server->count(Hit::ArchiveCall), 2);
    EXPECT_TRUE(window.messages().isEmpty());
}

TEST_F(ListJobTest, NamesAreCleanedAndUnique) {
    // Covers each way to a name. A repeated title gets a number; an empty one takes the notice's
    // link title if there is one, else the permalink, as for the sixth post. Slash and colon are
    // dropped, and a name of dots alone gets full-width dots.
    Blog blog = MakeBlog({"同题", "同题", "", "a/b:c", "...", ""});
    blog.posts[2].noticeLinkTitle = "副标题";
    Serve(blog);
    List(BlogAddress());

    EXPECT_EQ(AlbumNames(), QStringList({"同题", "同题 (1)", "副标题", "abc", "。。。", "1a2b_6"}));
}

// The post's part is cut from the address before the album addresses are built, so they start at
// the blog and not at the post.
TEST_F(ListJobTest, APostAddressListsTheWholeBlog) {
    Serve(MakeBlog({"one", "two"}));
    List(BlogAddress() + "post/1a2b_2");

    EXPECT_EQ(state.listed.albumList.count(), 2);
    EXPECT_EQ(state.listed.albumList.at(0).pageUrl, BlogAddress() + "\\post/1a2b_1");
}

// Asks for a stop from within the first album's report, the way a press on the button would reach
// the state during a listing.
class StoppingWindow : public RecordingWindow {
  public:
    explicit StoppingWindow(AppState& state)
        : state_(state) {}
    void albumFound(const AlbumRow& row) override {
        RecordingWindow::albumFound(row);
        state_.listState = LIST_STOP;
    }

  private:
    AppState& state_;
};

TEST_F(ListJobTest, AStopKeepsTheAlbumsListedSoFar) {
    Serve(NumberedBlog(120));
    StoppingWindow stopping(state);
    // Must come before the thread: it decides whether a listing may start at all.
    ASSERT_TRUE(PrepareListJob(state, stopping));
    // A thread copies its arguments, so the state and the window are wrapped to be passed by
    // reference. Both live until after the join, and nothing may read the results before it.
    std::thread job(
        GetListFunc, std::ref(state), std::ref(stopping),
        ListRequest{.source = ReadSource(BlogAddress()), .settings = state.jobSettings()});
    job.join();

    // The stop is seen between albums, not just between pages: of the 50 posts already fetched,
    // one became an album, and the second page was never asked for.
    EXPECT_EQ(state.listed.albumList.count(), 1);
    EXPECT_EQ(server->count(Hit::ArchiveCall), 1);
    EXPECT_EQ(LastListEnd(stopping).outcome(), JobOutcome::Stopped);
    EXPECT_EQ(LastListEnd(stopping).albums, 1);
    EXPECT_EQ(state.listState, LIST_IDLE);
}

TEST_F(ListJobTest, ThePressDuringAListingRequestsAStop) {
    // Set by hand, as no listing is running. The second press must turn running into stop, refuse
    // to start another listing and leave the grid as it is.
    state.listState = LIST_RUNNING;
    EXPECT_FALSE(PrepareListJob(state, window));
    EXPECT_EQ(state.listState, LIST_STOP);
    EXPECT_EQ(window.gridResets(), 0);
}

TEST_F(ListJobTest, NothingHappensBeforeStartUpHasFinished) {
    // A press this early is ignored: it starts nothing and leaves no stop behind for a later
    // listing.
    state.ready = false;
    EXPECT_FALSE(PrepareListJob(state, window));
    EXPECT_EQ(state.listState, LIST_IDLE);
}

TEST_F(ListJobTest, AnEmptyAddressEndsAtOnceWithoutStartingAListing) {
    // Blanks alone count as no address. The exact event list matters: the old albums are cleared
    // and the message is shown, but there is neither a start nor an end.
    EXPECT_EQ(List(QStringLiteral("   ")), PageFailure::NotABlogAddress);

    EXPECT_EQ(window.messages(), QStringList({NoAddressMessage()}));
    EXPECT_EQ(window.events(), QStringList({"albumsCleared", "messageBox"}));
    EXPECT_EQ(state.listState, LIST_IDLE);
}

TEST_F(ListJobTest, AnAddressThatNamesNoHostIsRefusedByAListingThatEnds) {
    // A bare word and a scheme in capitals are both refused. Unlike a blank address, these do
    // start a listing, which reports its end as failed with no albums.
    for (const char* address : {"someone", "HTTP://someone.lofter.com/"}) {
        // A new window for each address, so that the messages of one round do not count in the
        // next.
        RecordingWindow fresh;
        EXPECT_EQ(List(QString::fromUtf8(address), fresh), PageFailure::NotABlogAddress);
        EXPECT_EQ(fresh.messages(), QStringList({NoAddressMessage()})) << address;
        EXPECT_EQ(LastListEnd(fresh).albums, 0) << address;
        EXPECT_EQ(LastListEnd(fresh).outcome(), JobOutcome::Failed) << address;
    }
    EXPECT_TRUE(RecentEntries(state.softData, RECENT_URLS).isEmpty());
}

// One row of the table: how the blog is changed before it is served, and what the listing must
// then report. The message is a function, so its text is made when the test runs and not when the
// table is built.
struct FailureCase {
    const char* name;
    std::function<void(Blog&)> change;
    std::function<QString()> message; // empty text: no message at all
    // 0 means the listing gave up at the archive page; 1 means it asked the archive once.
    int archiveCalls;
    PageFailure reason;
};

class ListJobFailure : public ListJobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ListJobFailure, EndsWithTheRightMessageAndNoAlbums) {
    Blog blog = MakeBlog({"one", "two"});
    GetParam().change(blog);
    Serve(blog);
    List(BlogAddress());

    const QString expected = GetParam().message();
    EXPECT_EQ(window.messages(), expected.isEmpty() ? QStringList() : QStringList({expected}));
    EXPECT_EQ(state.listed.albumList.count(), 0);
    EXPECT_EQ(server->count(Hit::ArchiveCall), GetParam().archiveCalls);
    EXPECT_EQ(LastEnd().albums, 0);
    EXPECT_EQ(LastEnd().reason, GetParam().reason);
    EXPECT_EQ(LastEnd().address, BlogAddress());
}

// The first two rows fail before any archive call and give a reason. The last two make one call,
// find nothing to list and end without a message or a failure: an empty blog is not an error.
INSTANTIATE_TEST_SUITE_P(
    Table, ListJobFailure,
    // The sign-in form, answered in place of the archive with status 200.
    ::testing::Values(FailureCase{
                          "SignInNeeded", [](Blog& b) { b.cookie = "session=1"; },
                          [] { return SignInText(SignInNeedFor(QString()), FrontEnd::Window); }, 0,
                          PageFailure::SignInNeeded},
                      FailureCase{"NoBlogId", [](Blog& b) { b.id.clear(); }, NoBlogIdMessage, 0,
                                  PageFailure::NotAnArchive},
                      FailureCase{"NoPosts", [](Blog& b) { b.posts.clear(); },
                                  [] { return QString(); }, 1, PageFailure::None},
                      FailureCase{"NoPermalinks",
                                  [](Blog& b) {
                                      // A post without a permalink has no page to point to, so
                                      // both posts are passed over and no album is made.
                                      for (Post& post : b.posts)
                                          post.permalink.clear();
                                  },
                                  [] { return QString(); }, 1, PageFailure::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListJobTest, AnUnreachableBlogIsReported) {
    Serve(MakeBlog({"one"}));
    // Taken while the server still runs. Once it is destroyed, the address is still well formed
    // but nothing answers there.
    const QString address = BlogAddress();
    server.reset();
    List(address);

    EXPECT_EQ(window.messages(), QStringList({BlogUnreachableMessage()}));
    EXPECT_EQ(LastEnd().reason, PageFailure::Unreachable);
    EXPECT_EQ(LastEnd().albums, 0);
}

TEST_F(ListJobTest, ASecondListingStartsFromAnEmptyList) {
    Serve(MakeBlog({"one", "two"}));
    List(BlogAddress());
    List(BlogAddress());

    EXPECT_EQ(AlbumNames(), QStringList({"one", "two"}));
    // The grid was emptied once per listing. The names above carry no " (1)", so the names used by
    // the first listing were forgotten as well.
    EXPECT_EQ(window.gridResets(), 2);
    EXPECT_EQ(LastEnd().address, BlogAddress());
}

// Today's service reads five parameters; an older one answers them with its error, and the
// listing goes on with three. Either way the call names the archive page as its referrer.
TEST_F(ListJobTest, TheArchiveCallSpeaksTheServersDialect) {
    // Each round serves the blog anew, so the counts below are those of one listing.
    for (const int params : {5, 3}) {
        SCOPED_TRACE(params);
        Blog blog = NumberedBlog(120);
        blog.archiveParams = params;
        Serve(blog);
        List(BlogAddress());

        EXPECT_EQ(state.listed.albumList.count(), 120);
        EXPECT_TRUE(window.messages().isEmpty());
        // With three parameters the first call is refused once and repeated in the older form. One
        // refusal over three pages shows that the listing keeps to the form that worked instead of
        // trying five again on each page.
        EXPECT_EQ(server->count(Hit::ArchiveRefused), params == 5 ? 0 : 1);
        // Refused calls are counted apart, so both rounds show the same three answered pages.
        EXPECT_EQ(server->count(Hit::ArchiveCall), 3);
        for (const fakelofter::RequestRecord& request : server->requests()) {
            if (request.hit == Hit::ArchiveCall) {
                EXPECT_EQ(request.referer, server->blogUrl("blog") + "view");
            }
        }
    }
}

TEST_F(ListJobTest, ACallTheServerNeverReadsIsReported) {
    Serve(NumberedBlog(3));
    // A service that reads neither dialect.
    server->edit([](Site& site) { site.blogs[0].archiveParams = 0; });
    List(BlogAddress());

    EXPECT_EQ(state.listed.albumList.count(), 0);
    EXPECT_EQ(window.messages(), QStringList({ArchiveErrorMessage()}));
    EXPECT_EQ(LastEnd().reason, PageFailure::ArchiveRefused);
    // One refusal for five parameters and one for three; then the listing gives up instead of
    // trying again.
    EXPECT_EQ(server->count(Hit::ArchiveRefused), 2);
}

// A visitor without the login cookie is sent to the sign-in page: the listing ends with the
// sign-in message, and says the sign-in has expired when the jar holds a login cookie.
TEST_F(ListJobTest, ASignInWallEndsTheListingWithTheSignInMessage) {
    // Three listings with one window: no cookie, a wrong one, then the right one. The messages add
    // up, so the second listing's text is at index 1.
    Blog blog = MakeBlog({"one", "two"});
    blog.cookie = "LOFTER_SESS=fresh";
    blog.loginRedirect = true;
    Serve(blog);
    EXPECT_EQ(List(BlogAddress()), PageFailure::SignInNeeded);
    EXPECT_EQ(state.listed.albumList.count(), 0);
    ASSERT_EQ(window.messages().size(), 1);
    EXPECT_TRUE(window.messages()[0].contains(QStringLiteral("需要登录")));
    EXPECT_FALSE(window.messages()[0].contains(QStringLiteral("过期")));
    // The redirect itself is enough to know the wall; the sign-in page is never fetched.
    EXPECT_EQ(server->count(Hit::SignInPage), 0);

    // The value is wrong, so the blog stays closed. That the jar holds a login cookie at all is
    // what changes the message to an expired sign-in.
    ASSERT_TRUE(AddCookie("LOFTER_SESS", "stale", "127.0.0.1", "/", QDateTime(), false, true));
    EXPECT_EQ(List(BlogAddress()), PageFailure::SignInNeeded);
    ASSERT_EQ(window.messages().size(), 2);
    EXPECT_TRUE(window.messages()[1].contains(QStringLiteral("过期")));

    // Same name, host and path, so it takes the place of the stale value, and the listing goes
    // through.
    ASSERT_TRUE(AddCookie("LOFTER_SESS", "fresh", "127.0.0.1", "/", QDateTime(), false, true));
    EXPECT_EQ(List(BlogAddress()), PageFailure::None);
    EXPECT_EQ(AlbumNames(), QStringList({"one", "two"}));
}

// The phone-app interface lists a blog without its archive: pages of 200 posts, each album with
// its picture count, and says so in the status text.
class AppListingTest : public ListJobTest {
  protected:
    void ServeWithInterface(Blog blog) {
        Serve(std::move(blog));
        state.moreSettings.apiBase = QString::fromStdString(server->baseUrl());
    }
};

// Left to itself the listing reads a root blog's archive; told to use the interface, it asks the
// archive page for the blog's name and lists through the interface.
TEST_F(AppListingTest, ABlogAtAHostsRootIsNamedByItsArchivePage) {
    Blog blog = NumberedBlog(3);
    const std::string name = blog.name;
    ServeWithInterface(blog);
    server->edit([&name](Site& site) { site.options.rootBlog = name; });
    const QString root = QString::fromStdString(server->baseUrl());
    // An interface address is set, yet with no choice of source the root blog is read from its
    // archive, without a single interface call.
    List(root);
    EXPECT_EQ(LastEnd().source, ListSource::Archive);
    EXPECT_EQ(server->count(Hit::ApiCall), 0);

    state.moreSettings.listSource = LIST_SOURCE_APP;
    EXPECT_EQ(List(root), PageFailure::None);
    EXPECT_EQ(LastEnd().source, ListSource::AppInterface);
    EXPECT_EQ(state.listed.albumList.count(), 3);
    // The three posts fit in one page, so the listing makes one interface call; the name came from
    // the archive page.
    EXPECT_EQ(server->count(Hit::ApiCall), 1);
}

TEST_F(AppListingTest, ListsAWholeBlogInPagesOfTwoHundred) {
    Blog blog = NumberedBlog(1000);
    // Picture counts go 0, 1, 2, 3 and round again, so album 2 has two pictures.
    for (size_t i = 0; i < blog.posts.size(); ++i)
        blog.posts[i].pictures.resize(i % 4);
    ServeWithInterface(blog);
    List(BlogAddress());

    ASSERT_EQ(state.listed.albumList.count(), 1000);
    // 1000 posts in pages of 200. The last page is full, yet no sixth call follows, unlike the
    // archive, which needs an empty page to end.
    EXPECT_EQ(server->count(Hit::ApiCall), 5);
    EXPECT_EQ(server->count(Hit::ArchivePage), 0);
    EXPECT_EQ(state.listed.albumList.at(2).picCount, 2);
    // The pictures themselves came with the listing, not just their number.
    EXPECT_EQ(state.listed.albumList.at(2).listedPictures->size(), 2);
    EXPECT_EQ(state.listed.albumList.at(0).name, QStringLiteral("post 1"));
    EXPECT_EQ(state.listed.blogFolder, QStringLiteral("春日手帖/"));
    EXPECT_EQ(LastEnd().albums, 1000);
    EXPECT_EQ(LastEnd().source, ListSource::AppInterface);
}

TEST_F(AppListingTest, AVideoPostWithoutVideosIsAnEmptyAlbumThatSaysWhy) {
    Blog blog = MakeBlog({"photo", "film"});
    // The second post is a film. With videos off it is still listed, with a count of 0 and a note;
    // with videos on the note goes and the film counts as 1.
    blog.posts[1].type = fakelofter::PostType::Video;
    ServeWithInterface(blog);
    for (const bool videos : {false, true}) {
        state.moreSettings.downloadVideos = videos;
        List(BlogAddress());
        // The window holds the rows of the latest listing, so the second round also sees two and
        // not four.
        const QList<AlbumRow> rows = window.shownAlbums();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].noteText, QString());
        EXPECT_EQ(rows[1].noteText, videos ? QString() : QStringLiteral("视频帖子"));
        EXPECT_EQ(rows[1].countText, videos ? QStringLiteral("   1") : QStringLiteral("   0"));
    }
}

// A blog's host typed without a scheme is read as https: here through the interface, which
// knows the blog by that host.
TEST_F(AppListingTest, AnAddressWithoutSchemeIsListed) {
    ServeWithInterface(MakeBlog({"one", "two"}));
    // With the interface as the one source, a failure cannot send the listing on to the archive at
    // the real host in this address.
    state.moreSettings.listSource = LIST_SOURCE_APP;
    EXPECT_EQ(List(QStringLiteral("blog.lofter.com")), PageFailure::None);
    EXPECT_EQ(AlbumNames(), QStringList({"one", "two"}));
    // The https that was added goes into the album addresses too, and into the address reported at
    // the end.
    EXPECT_EQ(state.listed.albumList.at(0).pageUrl,
              QStringLiteral("https://blog.lofter.com\\post/1a2b_1"));
    EXPECT_EQ(LastEnd().address, QStringLiteral("https://blog.lofter.com"));
}

// The interface fails after its first page: what it listed stays, but the listing says it is
// incomplete and does not pass for the whole blog; the archive is not asked instead.
TEST_F(AppListingTest, AnInterfaceThatFailsLaterLeavesAnIncompleteListing) {
    ServeWithInterface(NumberedBlog(500));
    // The last album of the first page, counted from zero, so the failure meets the second call:
    // 200 of the 500 posts are kept.
    ChangingWindow breaking(*server, APP_PAGE_SIZE - 1, [](Site& site) {
        site.options.apiFailure = fakelofter::ApiFailure::Status500;
    });
    EXPECT_EQ(List(BlogAddress(), breaking), PageFailure::NoInterface);
    EXPECT_EQ(state.listed.albumList.count(), APP_PAGE_SIZE);
    EXPECT_EQ(breaking.messages(), QStringList({"客户端接口中途出错，相册列表不完整。"}));
    EXPECT_EQ(LastListEnd(breaking).outcome(), JobOutcome::Failed);
    EXPECT_EQ(server->count(Hit::ArchiveCall), 0);
}

TEST_F(AppListingTest, AutoFallsBackToTheArchiveWhenTheInterfaceFails) {
    // Three ways to fail: an error status, a page in place of data, and an error told inside the
    // reply. Each must lead to the archive before any album is listed, so no album appears twice.
    for (const auto failure : {fakelofter::ApiFailure::Status500, fakelofter::ApiFailure::Html,
                               fakelofter::ApiFailure::Meta}) {
        SCOPED_TRACE(int(failure));
        // Served again in each round, so the one archive call below belongs to this failure alone.
        ServeWithInterface(MakeBlog({"one", "two"}));
        server->edit([failure](Site& site) { site.options.apiFailure = failure; });
        List(BlogAddress());
        EXPECT_EQ(AlbumNames(), QStringList({"one", "two"}));
        EXPECT_EQ(server->count(Hit::ArchiveCall), 1);
        EXPECT_EQ(LastEnd().albums, 2);
        EXPECT_EQ(LastEnd().source, ListSource::Archive);
    }
}

TEST_F(AppListingTest, EachSourceAloneAndABlogThatDoesNotExist) {
    // One server for all three listings, so its counts add up. The order of the steps matters for
    // the numbers expected below.
    ServeWithInterface(MakeBlog({"one", "two"}));
    state.moreSettings.listSource = LIST_SOURCE_WEB;
    List(BlogAddress());
    EXPECT_EQ(server->count(Hit::ApiCall), 0);
    EXPECT_EQ(state.listed.albumList.count(), 2);

    state.moreSettings.listSource = LIST_SOURCE_APP;
    server->edit([](Site& site) { site.options.apiFailure = fakelofter::ApiFailure::Html; });
    List(BlogAddress());
    EXPECT_EQ(state.listed.albumList.count(), 0);
    // Still the one call of the web listing above: set to the interface alone, a failing listing
    // does not turn to the archive.
    EXPECT_EQ(server->count(Hit::ArchiveCall), 1);

    // The interface says the blog does not exist: no fallback.
    state.moreSettings.listSource = LIST_SOURCE_AUTO;
    // The interface answers properly again, so its word that the blog does not exist is a real
    // answer and not a failure to get round.
    server->edit([](Site& site) { site.options.apiFailure = fakelofter::ApiFailure::None; });
    EXPECT_EQ(List(QString::fromStdString(server->baseUrl()) + "nosuchblog/"),
              PageFailure::BlogNotFound);
    EXPECT_EQ(window.messages().last(), QStringLiteral("博客不存在"));
    // The one archive page is that of the first listing; neither of the later two asked for
    // another.
    EXPECT_EQ(server->count(Hit::ArchivePage), 1);
}

} // namespace
