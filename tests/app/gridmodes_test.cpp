/*
 * Checks the grid's switch between the list and the thumbnail layout, and the loading of covers in
 * the latter. A click on IDC_THUMBMODE starts a rebuild that goes on while events are processed,
 * so the tests wait for modeSwitchState to become idle before they read the new layout. Covers
 * load separately after that and are counted both in the grid and by the requests the fake server
 * saw. Slow answers and long album lists keep a load or a rebuild under way while the next click
 * arrives.
 */
#include "appwindowtest.h"

#include "albumgridmodel.h"
#include "controlids.h"
#include "coverloader.h"
#include "mygridctrl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPixmap>
#include <QTest>

#include <set>

namespace {

using GridModeTest = AppWindowTest;

TEST_F(GridModeTest, TheSwitchLaysTheAlbumsOutAsThumbnailsAndBack) {
    Serve(MakeBlog({"a", "b", "c", "d", "e", "f", "g"}));
    StartApp();
    ListBlog();

    Click(IDC_THUMBMODE);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    const QAbstractItemModel* cells = dlg->grid()->model();
    // Six thumbnails fit a row, so seven albums take two rows and the seventh, index 6, stands at
    // row 1, column 0. The cells after it hold no album, and their AlbumIndexRole is invalid.
    ASSERT_EQ(cells->rowCount(), 2);
    ASSERT_EQ(cells->columnCount(), AlbumGridModel::kThumbsPerRow);
    EXPECT_EQ(cells->index(1, 0).data().toString(), QStringLiteral("7.g"));
    EXPECT_EQ(cells->index(1, 0).data(AlbumGridModel::AlbumIndexRole).toInt(), 6);
    EXPECT_FALSE(cells->index(1, 1).data(AlbumGridModel::AlbumIndexRole).isValid());
    // Albums listed from the web archive have no cover: the cells show none.
    EXPECT_EQ(dlg->grid()->coverCount(), 0);
    EXPECT_FALSE(dlg->control(IDC_FINDLINK)->isEnabled());
    EXPECT_FALSE(dlg->control(IDC_FILTERLINK)->isEnabled());

    ClickCell(1, 0);
    ClickCell(0, 2);
    ClickCell(1, 3); // an empty cell
    // Albums come back in list order, not click order: cell (1, 0) is album 6 and (0, 2) is album
    // 2. The empty cell adds nothing.
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({2, 6}));
    Click(IDC_SELECTALL);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));

    Click(IDC_THUMBMODE);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    // The model pointer was taken before this switch, so the grid must keep the same model object
    // in both layouts. The selection does not survive the switch, and the name loses its "7."
    // prefix.
    EXPECT_EQ(cells->rowCount(), 7);
    EXPECT_EQ(cells->index(6, 1).data().toString(), QStringLiteral("g"));
    EXPECT_FALSE(control<QCheckBox>(IDC_SELECTALL)->isChecked());
    EXPECT_TRUE(SelectedAlbums().empty());
    EXPECT_TRUE(dlg->control(IDC_FINDLINK)->isEnabled());
}

// Albums with covers, as the app interface lists them, on picture hosts that want the post's
// page as the Referer.
class CoverTest : public AppWindowTest {
  protected:
    // The albums are put straight into the listed state instead of being listed, because the
    // archive listing gives no covers. Serve has to come before pictureUrls, which asks the
    // running server for its addresses. The grid shows the albums once the test clicks
    // IDC_THUMBMODE.
    void Start(int albums, int delayMs) {
        std::vector<std::string> titles;
        for (int i = 0; i < albums; ++i)
            titles.push_back("a" + std::to_string(i));
        fakelofter::Blog blog = MakeBlog(titles);
        blog.requireReferer = true;
        Serve(blog, delayMs);
        StartApp();
        const std::vector<std::string> covers = server->pictureUrls(false);
        for (int i = 0; i < albums; ++i) {
            ST_PERLISTRECORD album;
            album.name = QString::fromStdString(titles[size_t(i)]);
            album.coverUrl = QString::fromStdString(covers[size_t(i)]);
            album.pageUrl = BlogAddress() + "post/" + QString::number(i);
            AddAlbum(dlg->state().listed.albumList, album);
        }
    }

    // The album indexes of the cells in view.
    std::set<int> AlbumsInView() const {
        const CMyGridCtrl* grid = dlg->grid();
        std::set<int> albums;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = 0; column < AlbumGridModel::kThumbsPerRow; ++column) {
                const QModelIndex cell = grid->model()->index(row, column);
                const QVariant album = cell.data(AlbumGridModel::AlbumIndexRole);
                // A cell that is only partly visible counts as in view, as its cover is loaded
                // too.
                if (album.isValid() && grid->viewport()->rect().intersects(grid->visualRect(cell)))
                    albums.insert(album.toInt());
            }
        }
        return albums;
    }

    // Refused requests are counted as well, so a cover asked for with a wrong Referer does not go
    // unnoticed.
    int CoversAsked() const {
        return server->count(fakelofter::Hit::ReducedPicture) +
               server->count(fakelofter::Hit::Refused);
    }
};

TEST_F(CoverTest, CoversAreFetchedWithTheirPagesRefererAndScaled) {
    Start(8, 0);
    Click(IDC_THUMBMODE);
    // Eight albums make two rows, both in view, so no scrolling is needed for the eight covers to
    // arrive.
    ASSERT_TRUE(WaitFor([&] { return dlg->grid()->coverCount() == 8; }));
    const QPixmap first =
        dlg->grid()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(first.size(), QSize(113, 120));
    EXPECT_TRUE(QFileInfo::exists(workFolder + "tmp/0.jpg"));
    EXPECT_EQ(server->count(fakelofter::Hit::Refused), 0);
    for (const fakelofter::RequestRecord& request : server->requests()) {
        if (request.hit == fakelofter::Hit::ReducedPicture) {
            // rfind with position 0 looks at the start only, so this tests that the Referer begins
            // with the blog's post address.
            EXPECT_EQ(request.referer.rfind(BlogAddress().toStdString() + "post/", 0), 0u)
                << request.referer;
        }
    }
}

// A blog of many albums: the cells in view load first, at most four at a time, the others
// only once they are scrolled into view.
TEST_F(CoverTest, OnlyTheCellsInViewLoadAtMostFourAtATime) {
    Start(600, 30);
    Click(IDC_THUMBMODE);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    const std::set<int> inView = AlbumsInView();
    ASSERT_FALSE(inView.empty());
    // Guards the test itself: if most of the 600 cells were in view, the counts below would prove
    // nothing.
    ASSERT_LT(inView.size(), 100u);
    ASSERT_TRUE(WaitFor([&] { return dlg->grid()->coverCount() == int(inView.size()); }));
    // Leaves time for requests that should not be made to show up in the count.
    QTest::qWait(300);
    EXPECT_EQ(CoversAsked(), int(inView.size()));
    EXPECT_LE(server->mostAtOnce(), CoverLoader::kAtOnce);

    dlg->grid()->scrollToBottom();
    // 600 albums at six a row fill rows 0 to 99, so (99, 5) is the last album, 99 * 6 + 5 = 599.
    // Its scaled picture shows that the cells scrolled to are served.
    ASSERT_TRUE(WaitFor([&] {
        return dlg->grid()
                   ->model()
                   ->index(99, 5)
                   .data(Qt::DecorationRole)
                   .value<QPixmap>()
                   .size() == QSize(113, 120);
    }));
    QTest::qWait(300);
    EXPECT_LT(CoversAsked(), 300) << "the rows scrolled past are not all fetched";
    EXPECT_LE(server->mostAtOnce(), CoverLoader::kAtOnce);
}

// Covers still loading do not hold the layout: the switch back shows the list at once, asks
// nothing, and what the transfers under way bring is dropped.
TEST_F(CoverTest, SwitchingBackWhileCoversLoadShowsTheList) {
    Start(30, 1000);
    Click(IDC_THUMBMODE);
    // The layout is finished while the first covers are still on their way: each answer is held
    // back for a second, so the grid has none yet.
    ASSERT_TRUE(WaitFor(
        [&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE && CoversAsked() > 0; }));
    ASSERT_EQ(dlg->grid()->coverCount(), 0);
    Click(IDC_THUMBMODE);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(control<QCheckBox>(IDC_THUMBMODE)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_FALSE(dlg->grid()->thumbMode());
    EXPECT_EQ(dlg->grid()->model()->rowCount(), 30);
    // Longer than the server's delay, so the transfers under way have ended by now. Their covers
    // must not enter the list layout, and no further ones may be asked for.
    QTest::qWait(1500);
    EXPECT_EQ(dlg->grid()->coverCount(), 0);
    EXPECT_LE(CoversAsked(), CoverLoader::kAtOnce);
}

// A switch while the grid is being rebuilt asks, and its answer is obeyed; many albums keep the
// rebuild going past the answer.
class LongRebuildTest : public AppWindowTest {
  protected:
    void StartSwitch(int albums) {
        StartApp();
        for (int i = 0; i < albums; ++i) {
            ST_PERLISTRECORD album;
            album.name = QStringLiteral("a%1").arg(i);
            AddAlbum(dlg->state().listed.albumList, album);
        }
        Click(IDC_THUMBMODE);
        // The click must return with the rebuild unfinished, or the second click would be an
        // ordinary switch without a question. A failed ASSERT leaves this helper only; the calling
        // test goes on.
        ASSERT_NE(dlg->state().modeSwitchState, MODESWITCH_IDLE);
    }
};

TEST_F(LongRebuildTest, AnsweringNoLetsTheRebuildGoOn) {
    const int albums = 300;
    StartSwitch(albums);
    answer = QMessageBox::No;
    Click(IDC_THUMBMODE);

    EXPECT_EQ(messages, QStringList({QStringLiteral("模式转换未完成,是否中断?")}));
    // The second click had already unticked the box; after "no" it must be ticked again to match
    // the layout being built.
    EXPECT_TRUE(control<QCheckBox>(IDC_THUMBMODE)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_EQ(dlg->grid()->shownCount(), albums);
}

TEST_F(LongRebuildTest, AnsweringYesAbandonsTheRebuild) {
    // Enough albums that the rebuild cannot finish before the answer takes effect; with few,
    // shownCount could reach the total and the last check would fail.
    const int albums = 40000;
    StartSwitch(albums);
    answer = QMessageBox::Yes;
    Click(IDC_THUMBMODE);

    // "Yes" breaks off the rebuild but does not switch back: the grid stays in thumbnail mode with
    // the part that was laid out.
    EXPECT_TRUE(control<QCheckBox>(IDC_THUMBMODE)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_LT(dlg->grid()->shownCount(), albums);
}

} // namespace
