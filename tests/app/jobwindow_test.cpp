/*
 * Checks the texts and the enabled states the window shows for listings and download runs. No blog
 * is served and no job started: the tests call the JobWindow events themselves, in the order a job
 * would send them, and read the controls after each step. IDC_STATE1 tells how far the listing or
 * run has come as a whole, IDC_STATE2 gives the details such as picture counts, waits and the
 * source. The window keeps state between events, so the steps within a test build on each other.
 */
#include "appwindowtest.h"

#include "controlids.h"
#include "settings/recentlists.h"
#include "settings/ui/historycombobox.h"

namespace {

// The window turns each event of the jobs into the texts and states of its controls.
class JobWindowTest : public AppWindowTest {
  protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        StartApp();
    }

    JobWindow& events() { return dlg->jobWindow(); }
    bool Enabled(int id) const { return dlg->control(id)->isEnabled(); }
};

TEST_F(JobWindowTest, AListingLocksTheWindowAndEndsWithItsCountAndSource) {
    events().listStarted();
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("终止获取"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("正在获取相册列表，请稍等..."));
    // The old count leaves the label as soon as a new listing starts.
    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表"));
    for (const int id : {IDC_ADDRESS, IDC_SITE, IDC_THUMBMODE, IDC_FINDLINK, IDC_DOWNLOAD})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(dlg->control(IDC_STARTNOTICE)->isHidden());

    events().waiting(WaitReason::RateLimited, 6);
    EXPECT_EQ(Text(IDC_STATE2), QStringLiteral("访问过于频繁，6 秒后重试"));

    events().listEnded({.albums = 7,
                        .source = ListSource::AppInterface,
                        .address = QStringLiteral("https://a.lofter.com/")});
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表完成，共7个"));
    EXPECT_EQ(Text(IDC_STATE2), QStringLiteral("来源：客户端接口"));
    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表(共7个)"));
    for (const int id : {IDC_ADDRESS, IDC_SITE, IDC_THUMBMODE, IDC_FINDLINK, IDC_DOWNLOAD})
        EXPECT_TRUE(Enabled(id)) << id;
    // The address is remembered in two places, the box's own history and the recent entries in
    // softData, and both must agree.
    EXPECT_EQ(dlg->historyBox(IDC_ADDRESS)->history(), QStringList({"https://a.lofter.com/"}));
    EXPECT_EQ(RecentEntries(dlg->state().softData, RECENT_URLS),
              QStringList({"https://a.lofter.com/"}));

    // A listing that failed says so, leaves "下载" off and the address unremembered when it
    // found nothing.
    events().listStarted();
    events().listEnded(
        {.reason = PageFailure::Unreachable, .address = QStringLiteral("https://b.lofter.com/")});
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表未完成，共0个"));
    EXPECT_FALSE(Enabled(IDC_DOWNLOAD));
    EXPECT_EQ(dlg->historyBox(IDC_ADDRESS)->history().size(), 1);
}

TEST_F(JobWindowTest, ARunShowsEachStepAndRestoresTheWindow) {
    // The backing array lives as long as this list object, so both loops below may walk it.
    const std::initializer_list<int> locked = {IDC_SITE, IDC_GETLIST, IDC_SETFOLDER, IDC_ADDRESS,
                                               IDC_SAVEPATH};
    events().runStarted({.albums = 2});
    EXPECT_EQ(Text(IDC_DOWNLOAD), QStringLiteral("终止下载"));
    for (const int id : locked)
        EXPECT_FALSE(Enabled(id)) << id;

    // One run, taken in order. The first event is sent twice because each entry checks one
    // control, and albumStarted sets both lines. Its position counts from 1, while the first
    // argument of picturesFound and picturesStarted is an album index from 0.
    const struct {
        std::function<void(JobWindow&)> event;
        int control;
        const char* text;
    } steps[] = {
        {[](JobWindow& w) { w.albumStarted({.position = 1, .albums = 2}); }, IDC_STATE1,
         "正在下载第1/2个图集"},
        {[](JobWindow& w) { w.albumStarted({.position = 1, .albums = 2}); }, IDC_STATE2, "......"},
        {[](JobWindow& w) { w.picturesFound(0, 3); }, IDC_STATE2, "已获取到3张图片信息"},
        {[](JobWindow& w) { w.picturesStarted(0, 3); }, IDC_STATE2, "已开始下载图片"},
        {[](JobWindow& w) { w.pictureFinished({.done = 1, .total = 3}); }, IDC_STATE2,
         "已下载1/3......"},
        {[](JobWindow& w) { w.waiting(WaitReason::RateLimited, 3); }, IDC_STATE2,
         "访问过于频繁，3 秒后重试"},
    };
    for (const auto& step : steps) {
        step.event(events());
        EXPECT_EQ(Text(step.control), QString::fromUtf8(step.text));
    }

    // Unread albums and failed pictures are reported separately: failedAlbums 1 and failed 2 give
    // "1个图集未读取，2张失败". The second line is cleared.
    events().runFinished({.tally = {.pictures = 5, .failed = 2, .failedAlbums = 1}});
    EXPECT_EQ(Text(IDC_DOWNLOAD), QStringLiteral("下载"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("下载完毕，1个图集未读取，2张失败"));
    EXPECT_EQ(Text(IDC_STATE2), QString());
    for (const int id : locked)
        EXPECT_TRUE(Enabled(id)) << id;

    // A stopped run missed what it did not reach: it is not called done.
    events().runStarted({.albums = 2});
    events().runFinished({.tally = {.pictures = 1}, .stopped = true});
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("下载已终止"));

    // The book has the second line: the first one is too narrow for both.
    events().runStarted({.albums = 2});
    // Only the file name of the book is shown, not its folder.
    events().runFinished({.tally = {.pictures = 1}, .book = BookOutcome{.path = "/书/合集.epub"}});
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("下载完毕"));
    EXPECT_EQ(Text(IDC_STATE2), QStringLiteral("电子书：合集.epub"));
}

// With albums overlapping, the window names the albums under way and counts the pictures of
// every album so far; an album that finishes leaves the range, its pictures stay counted.
TEST_F(JobWindowTest, SeveralAlbumsUnderWayShowTheirRangeAndTheirPictures) {
    events().runStarted({.albums = 5});
    events().albumStarted({.position = 1, .albums = 5, .albumIndex = 0});
    events().picturesStarted(0, 3);
    EXPECT_EQ(Text(IDC_STATE2), QStringLiteral("已开始下载图片"));
    events().albumStarted({.position = 2, .albums = 5, .albumIndex = 1});
    // Pictures found are not yet counted: the total stays 3 until picturesStarted for album 1
    // raises it to 5. As album 0 is already downloading, the progress is shown instead of the
    // number found.
    events().picturesFound(1, 2);
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("正在下载第1-2/5个图集"));
    EXPECT_EQ(Text(IDC_STATE2), QStringLiteral("已下载0/3......"));

    // Each done is the album's own running count, not an increase by one: album 1 reports 1, then
    // album 0 reports 3, which makes 4 of 5. The third album has position 3 but albumIndex 4, so
    // the range must come from positions. When album 0 finishes, the range shrinks to 2-3 and the
    // 4 stays.
    const struct {
        std::function<void(JobWindow&)> event;
        const char* albums;
        const char* pictures;
    } steps[] = {
        {[](JobWindow& w) { w.picturesStarted(1, 2); }, "正在下载第1-2/5个图集", "已开始下载图片"},
        {[](JobWindow& w) { w.pictureFinished({.albumIndex = 1, .done = 1, .total = 2}); },
         "正在下载第1-2/5个图集", "已下载1/5......"},
        {[](JobWindow& w) { w.albumStarted({.position = 3, .albums = 5, .albumIndex = 4}); },
         "正在下载第1-3/5个图集", "已下载1/5......"},
        {[](JobWindow& w) { w.pictureFinished({.albumIndex = 0, .done = 3, .total = 3}); },
         "正在下载第1-3/5个图集", "已下载4/5......"},
        {[](JobWindow& w) { w.albumFinished({.albumIndex = 0, .pictures = 3}); },
         "正在下载第2-3/5个图集", "已下载4/5......"},
    };
    // Both lines are compared after each event, so one that should change a single line is caught
    // if it disturbs the other.
    for (const auto& step : steps) {
        step.event(events());
        EXPECT_EQ(Text(IDC_STATE1), QString::fromUtf8(step.albums));
        EXPECT_EQ(Text(IDC_STATE2), QString::fromUtf8(step.pictures));
    }
}

} // namespace
