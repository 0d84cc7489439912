/*
 * Drives the main window through whole listings and downloads against a fake blog server, then
 * checks what the grid, the labels, the buttons and the disk hold. A test usually hands its blog
 * to Serve first; StartApp then makes the window behind dlg, and ListBlog or a click on
 * IDC_GETLIST fills the album grid. That work goes on while the event loop runs, so the tests wait
 * with WaitFor for a state or a label before they look at results. Message texts gather in
 * messages, which stays empty in a run without trouble.
 */
#include "appwindowtest.h"

#include "albumgridmodel.h"
#include "controlids.h"
#include "mygridctrl.h"
#include "settings/recentlists.h"
#include "settings/ui/historycombobox.h"

#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QToolTip>

namespace {

using ListingTest = AppWindowTest;

TEST_F(ListingTest, GetListShowsEveryAlbumAndRemembersTheAddress) {
    Serve(MakeBlog({"樱花", "海边", "晚霞"}));
    StartApp();
    ListBlog();

    const CMyGridCtrl* grid = dlg->grid();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    const QAbstractItemModel* cells = grid->model();
    // Column 0 counts from one in four digits, so row 0 reads 0001 and row 2 reads 0003.
    EXPECT_EQ(cells->index(0, 0).data().toString(), QStringLiteral("0001"));
    EXPECT_EQ(cells->index(2, 0).data().toString(), QStringLiteral("0003"));
    EXPECT_EQ(cells->index(1, 1).data().toString(), QStringLiteral("海边"));
    EXPECT_EQ(cells->index(1, 2).data().toString(), QStringLiteral("未知"));
    EXPECT_EQ(cells->headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称"));

    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表(共3个)"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("获取相册列表完成，共3个"));
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_TRUE(dlg->control(IDC_DOWNLOAD)->isEnabled());
    EXPECT_TRUE(dlg->control(IDC_ADDRESS)->isEnabled());
    EXPECT_TRUE(dlg->control(IDC_STARTNOTICE)->isHidden());
    EXPECT_EQ(dlg->historyBox(IDC_ADDRESS)->history(), QStringList({BlogAddress()}));
    // The address must reach both the history of the box and the recent list in softData; a check
    // of one alone would miss a change that updates only the other.
    EXPECT_EQ(RecentEntries(dlg->state().softData, RECENT_URLS), QStringList({BlogAddress()}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ListingTest, TheButtonStopsARunningListingWhichKeepsItsAlbums) {
    Serve(NumberedBlog(120), 300);
    StartApp();
    dlg->historyBox(IDC_ADDRESS)->setEditText(BlogAddress());
    Click(IDC_GETLIST);
    // The stop has to fall in the middle of the run. Waiting for the first shown album gives the
    // lower bound of the count below, and stopping before album 120 gives the upper one.
    ASSERT_TRUE(WaitFor([&] { return dlg->grid()->shownCount() > 0; }));
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("终止获取"));
    EXPECT_FALSE(dlg->control(IDC_ADDRESS)->isEnabled());
    EXPECT_FALSE(dlg->control(IDC_THUMBMODE)->isEnabled());
    // One button starts and stops, so this click ends the listing only because it is still
    // running.
    Click(IDC_GETLIST);
    WaitForListingEnd();

    const int albums = dlg->state().listed.albumList.count();
    EXPECT_GT(albums, 0);
    EXPECT_LT(albums, 120);
    // Stopped, it did not read the whole blog.
    EXPECT_EQ(Text(IDC_STATE1), QString::asprintf("获取相册列表未完成，共%d个", albums));
    EXPECT_EQ(Text(IDC_GETLIST), QStringLiteral("获取相册"));
    EXPECT_TRUE(dlg->control(IDC_DOWNLOAD)->isEnabled());
}

TEST_F(ListingTest, AnEmptyAddressIsRefused) {
    StartApp();
    Click(IDC_GETLIST);
    // The state is awaited because the refusal may end the listing attempt after the click has
    // returned.
    ASSERT_TRUE(WaitFor([&] { return dlg->state().listState == LIST_IDLE; }));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(dlg->control(IDC_DOWNLOAD)->isEnabled());
}

TEST_F(ListingTest, ClicksToggleAlbumsAndSelectAllTakesAllOrNone) {
    Serve(MakeBlog({"a", "b", "c"}));
    StartApp();
    ListBlog();

    ClickCell(2, 1);
    // The column of a click does not matter: row 2 is hit in column 1, row 0 in column 3, and both
    // albums end up selected.
    ClickCell(0, 3);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({0, 2}));
    ClickCell(2, 0);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({0}));

    // With one of three albums selected the button completes the selection; only when all three
    // are selected does the next click clear it.
    Click(IDC_SELECTALL);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({0, 1, 2}));
    Click(IDC_SELECTALL);
    EXPECT_TRUE(SelectedAlbums().empty());

    // While the find window shows, a click selects one row alone.
    dlg->grid()->SetSingleRowSelection(true);
    ClickCell(0, 1);
    ClickCell(1, 1);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({1}));
}

TEST_F(ListingTest, DownloadFetchesEverySelectedAlbumIntoItsFolder) {
    Serve(MakeBlog({"樱花", "海边", "晚霞"}, 2));
    StartApp();
    ListBlog();
    const QString save = home.path() + QStringLiteral("/下载/");
    dlg->historyBox(IDC_SAVEPATH)->setEditText(save);
    ClickCell(0, 1);
    ClickCell(2, 1);

    Click(IDC_DOWNLOAD);
    ASSERT_TRUE(WaitFor([&] { return Text(IDC_STATE1) == QStringLiteral("下载完毕"); }));
    // The label and downState are awaited one after the other, so the test does not depend on
    // which of them changes first. The buttons are checked once both are final.
    ASSERT_TRUE(WaitFor([&] { return dlg->state().run.downState == DOWN_IDLE; }));

    const QDir blog(save + QStringLiteral("春日手帖"));
    // QDir sorts by name, here by code unit: 晚 is U+665A and 樱 is U+6A31, so 晚霞 comes first
    // although it is the last album of the blog. A folder for the unselected 海边 would also fail
    // this comparison.
    EXPECT_EQ(blog.entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("晚霞"), QStringLiteral("樱花")}));
    for (const QString& album : {QStringLiteral("樱花"), QStringLiteral("晚霞")})
        EXPECT_EQ(QDir(blog.filePath(album)).entryList({"*.jpg"}, QDir::Files).size(), 2);
    EXPECT_EQ(Text(IDC_DOWNLOAD), QStringLiteral("下载"));
    EXPECT_TRUE(dlg->control(IDC_GETLIST)->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
}

// The archive lists neither tags nor heat: an album shows them once its post page was read.
TEST_F(ListingTest, ADownloadedAlbumShowsTheTagsAndHeatOfItsPage) {
    fakelofter::Blog blog = MakeBlog({"樱花", "海边"}, 1);
    blog.theme = fakelofter::Theme::Mobile;
    // Both posts get tags and heat, so the empty cells of row 1 at the end can only mean that an
    // album left out of the download shows none, not that its post had none.
    for (fakelofter::Post& post : blog.posts) {
        post.tags = {"春", "花"};
        post.hot = 33;
    }
    Serve(blog);
    StartApp();
    ListBlog();
    dlg->historyBox(IDC_SAVEPATH)->setEditText(home.path() + QStringLiteral("/下载/"));
    ClickCell(0, 1);

    Click(IDC_DOWNLOAD);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().run.downState == DOWN_IDLE; }));
    const QAbstractItemModel* cells = dlg->grid()->model();
    EXPECT_EQ(cells->index(0, AlbumGridModel::kTagsColumn).data().toString(),
              QStringLiteral("春，花"));
    EXPECT_EQ(cells->index(0, AlbumGridModel::kHeatColumn).data().toString(), "33");
    EXPECT_EQ(cells->index(1, AlbumGridModel::kTagsColumn).data().toString(), QString());
    EXPECT_EQ(cells->index(1, AlbumGridModel::kHeatColumn).data().toString(), QString());
}

// An album whose post page the service keeps refusing says so in its 备注.
TEST_F(ListingTest, AnAlbumWhosePageWasRefusedSaysWhyInItsNote) {
    fakelofter::Blog blog = MakeBlog({"樱花", "海边"}, 1);
    blog.rateLimited = true;
    Serve(blog);
    server->edit([](fakelofter::Site& site) { site.options.rateLimitRetryAfter = 0; });
    StartApp();
    // Each refusal is asked again at once, not at the pace of today's service.
    dlg->state().moreSettings.pageIntervalMs = 0;
    ListBlog();
    dlg->historyBox(IDC_SAVEPATH)->setEditText(home.path() + QStringLiteral("/下载/"));
    ClickCell(1, 1);

    Click(IDC_DOWNLOAD);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().run.downState == DOWN_IDLE; }));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("下载完毕，1个图集未读取"));
    const QAbstractItemModel* cells = dlg->grid()->model();
    EXPECT_EQ(cells->index(1, 3).data().toString(), QStringLiteral("未读取：访问受限"));
    EXPECT_EQ(cells->index(0, 3).data().toString(), QString());

    // A note its cell cuts shows whole in a tooltip; one that fits shows none.
    CMyGridCtrl* grid = dlg->grid();
    // Asks the delegate for help on one cell as if the mouse rested on its centre, and returns the
    // text of the visible tooltip or an empty string. The cell's rectangle is read anew at each
    // call, so a column width has to be set before it.
    const auto tooltipAt = [grid](const QModelIndex& cell) {
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = grid->visualRect(cell);
        QHelpEvent help(QEvent::ToolTip, option.rect.center(),
                        grid->viewport()->mapToGlobal(option.rect.center()));
        EXPECT_TRUE(grid->itemDelegate()->helpEvent(&help, grid, option, cell));
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    grid->setColumnWidth(3, 60);
    EXPECT_EQ(tooltipAt(cells->index(1, 3)), QStringLiteral("未读取：访问受限"));
    grid->setColumnWidth(3, 400);
    // The returned text is ignored, because the tooltip of the narrow column can stay on screen
    // for a moment after it is told to hide; the wait that follows covers this.
    tooltipAt(cells->index(1, 3));
    EXPECT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
}

} // namespace
