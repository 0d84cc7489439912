#include "appwindowtest.h"

#include "albumgridmodel.h"
#include "controlids.h"
#include "mygridctrl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPixmap>

namespace {

using GridModeTest = AppWindowTest;

TEST_F(GridModeTest, TheSwitchLaysTheAlbumsOutAsThumbnailsAndBack) {
    Serve(MakeBlog({"a", "b", "c", "d", "e", "f", "g"}));
    StartApp();
    ListBlog();

    Click(IDC_THUMBMODE);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    const QAbstractItemModel* cells = dlg->grid()->model();
    ASSERT_EQ(cells->rowCount(), 2);
    ASSERT_EQ(cells->columnCount(), AlbumGridModel::kThumbsPerRow);
    EXPECT_EQ(cells->index(1, 0).data().toString(), QStringLiteral("7.g"));
    EXPECT_EQ(cells->index(1, 0).data(AlbumGridModel::AlbumIndexRole).toInt(), 6);
    EXPECT_FALSE(cells->index(1, 1).data(AlbumGridModel::AlbumIndexRole).isValid());
    // LOFTER albums have no cover: the folder for thumbnails is made, the cells show none.
    EXPECT_TRUE(QFileInfo(workFolder + "tmp").isDir());
    EXPECT_EQ(dlg->grid()->thumbnailCount(), 0);
    EXPECT_FALSE(dlg->control(IDC_FINDLINK)->isEnabled());
    EXPECT_FALSE(dlg->control(IDC_FILTERLINK)->isEnabled());

    ClickCell(1, 0);
    ClickCell(0, 2);
    ClickCell(1, 3); // an empty cell
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({2, 6}));
    Click(IDC_SELECTALL);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));

    Click(IDC_THUMBMODE);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_EQ(cells->rowCount(), 7);
    EXPECT_EQ(cells->index(6, 1).data().toString(), QStringLiteral("g"));
    EXPECT_FALSE(control<QCheckBox>(IDC_SELECTALL)->isChecked());
    EXPECT_TRUE(SelectedAlbums().empty());
    EXPECT_TRUE(dlg->control(IDC_FINDLINK)->isEnabled());
}

// Albums with covers on a slow host, so that a rebuild takes a while.
class SlowCoverTest : public AppWindowTest {
  protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        Serve(MakeBlog({"a", "b", "c", "d", "e", "f", "g", "h"}), 150);
        StartApp();
        const std::vector<std::string> covers = server->pictureUrls(false);
        for (const std::string& cover : covers) {
            ST_PERLISTRECORD album;
            album.name = QString::fromStdString(cover).section(u'/', -2, -2);
            album.coverUrl = QString::fromStdString(cover);
            AddAlbum(dlg->state().listed.albumList, album);
        }
    }

    void SwitchAndWaitForTheFirstThumbnail() {
        Click(IDC_THUMBMODE);
        ASSERT_TRUE(WaitFor([&] { return dlg->grid()->model()->rowCount() > 0; }));
    }
};

TEST_F(SlowCoverTest, ThumbnailsAreTheCoversScaledIntoTheWorkFolder) {
    SwitchAndWaitForTheFirstThumbnail();
    const QPixmap first =
        dlg->grid()->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(first.size(), QSize(113, 120));
    EXPECT_TRUE(QFileInfo::exists(workFolder + "tmp/0.jpg"));
}

TEST_F(SlowCoverTest, AnsweringNoLetsTheRebuildGoOn) {
    SwitchAndWaitForTheFirstThumbnail();
    answer = QMessageBox::No;
    Click(IDC_THUMBMODE);

    EXPECT_EQ(messages, QStringList({QStringLiteral("模式转换未完成,是否中断?")}));
    EXPECT_TRUE(control<QCheckBox>(IDC_THUMBMODE)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_EQ(dlg->grid()->shownCount(), 8);
    EXPECT_EQ(dlg->grid()->thumbnailCount(), 8);
}

TEST_F(SlowCoverTest, AnsweringYesAbandonsTheRebuild) {
    SwitchAndWaitForTheFirstThumbnail();
    answer = QMessageBox::Yes;
    Click(IDC_THUMBMODE);

    EXPECT_TRUE(control<QCheckBox>(IDC_THUMBMODE)->isChecked());
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_LT(dlg->grid()->shownCount(), 8);
    // A new switch runs again once the abandoned one has ended.
    Click(IDC_THUMBMODE);
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    EXPECT_EQ(dlg->grid()->model()->rowCount(), 8);
}

} // namespace
