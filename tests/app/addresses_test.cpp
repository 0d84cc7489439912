// Addresses other than a blog's, as the desktop shows them: a tag spanning blogs, one post.
#include "appwindowtest.h"

#include "albumgridmodel.h"
#include "controlids.h"
#include "mygridctrl.h"
#include "settings/moresettings.h"
#include "settings/ui/historycombobox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

using AddressTest = AppWindowTest;

fakelofter::Blog TaggedBlog(const std::string& name, const std::string& title,
                            const std::string& id, const std::vector<std::string>& posts) {
    fakelofter::Blog blog = MakeBlog(posts);
    blog.name = name;
    blog.title = title;
    blog.id = id;
    for (fakelofter::Post& post : blog.posts)
        post.tags = {"海"};
    return blog;
}

TEST_F(AddressTest, ATagOfSeveralBlogsShowsEachAlbumsAuthor) {
    fakelofter::Site site;
    site.blogs.push_back(TaggedBlog("blue", "蓝", "2001", {"浪", "礁"}));
    site.blogs.push_back(TaggedBlog("sand", "", "2002", {"沙"}));
    ServeSite(site);
    StartApp();
    List(QString::fromStdString(server->baseUrl()) + "tag/海");

    const CMyGridCtrl* grid = dlg->grid();
    const QAbstractItemModel* cells = grid->model();
    ASSERT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->headerData(AlbumGridModel::kAuthorColumn, Qt::Horizontal).toString(),
              QStringLiteral("作者"));
    EXPECT_GT(grid->columnWidth(AlbumGridModel::kAuthorColumn), 0);
    QMap<QString, QString> authors, tips; // by album name
    for (int row = 0; row < 3; ++row) {
        const QString name = cells->index(row, 1).data().toString();
        const QModelIndex author = cells->index(row, AlbumGridModel::kAuthorColumn);
        authors[name] = author.data().toString();
        tips[name] = author.data(Qt::ToolTipRole).toString();
    }
    // A blog without a title goes by its address word.
    EXPECT_EQ(authors, (QMap<QString, QString>{{"浪", "蓝"}, {"礁", "蓝"}, {"沙", "sand"}}));
    EXPECT_EQ(tips.value("浪"), QStringLiteral("蓝（blue）"));
    EXPECT_EQ(tips.value("沙"), QStringLiteral("sand"));

    // One blog's albums need no author column.
    List(BlogAddress().replace("/blog/", "/blue/"));
    ASSERT_EQ(cells->rowCount(), 2);
    EXPECT_TRUE(cells->headerData(AlbumGridModel::kAuthorColumn, Qt::Horizontal).isNull());
    EXPECT_EQ(cells->index(0, AlbumGridModel::kAuthorColumn).data().toString(), QString());
    EXPECT_EQ(grid->columnWidth(AlbumGridModel::kAuthorColumn), 0);
}

// "获取喜欢" lists the posts the blog in the address box liked, from the blogs that wrote them.
// The columns a right-click on the header adds show what the interface gave; a click on a header
// sorts by it, again the other way, and the albums keep their listing's numbers.
TEST_F(AddressTest, ChosenColumnsShowTheFactsAndHeadersSort) {
    fakelofter::Site site;
    fakelofter::Blog blog = TaggedBlog("blue", "蓝", "2001", {"浪", "礁", "沙"});
    blog.posts[0].hot = 5;
    blog.posts[1].hot = 80;
    blog.posts[2].hot = 12;
    blog.posts[2].type = fakelofter::PostType::Text;
    site.blogs.push_back(blog);
    ServeSite(site);
    StartApp();
    List(QString::fromStdString(server->baseUrl()) + "tag/海");

    CMyGridCtrl* grid = dlg->grid();
    QHeaderView* header = grid->horizontalHeader();
    EXPECT_TRUE(grid->isColumnHidden(AlbumGridModel::kHeatColumn));
    for (const int item : {0, 1, 2, 3}) { // 发布时间, 类型, 热度, 标签
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menu->actions().at(item)->trigger();
            menu->close();
        });
        emit header->customContextMenuRequested(QPoint(5, 5));
    }
    EXPECT_FALSE(grid->isColumnHidden(AlbumGridModel::kHeatColumn));
    EXPECT_EQ(LoadMoreSettings(workFolder).gridColumns, 15);

    // Two clicks on 热度: the hottest first.
    const QPoint heat(header->sectionViewportPosition(AlbumGridModel::kHeatColumn) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heat);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heat);
    const QAbstractItemModel* cells = grid->model();
    const auto column = [cells](int column) {
        QStringList texts;
        for (int row = 0; row < cells->rowCount(); ++row)
            texts.append(cells->index(row, column).data().toString());
        return texts;
    };
    EXPECT_EQ(column(AlbumGridModel::kNameColumn), QStringList({"礁", "沙", "浪"}));
    EXPECT_EQ(column(AlbumGridModel::kHeatColumn), QStringList({"80", "12", "5"}));
    EXPECT_EQ(column(AlbumGridModel::kNumberColumn), QStringList({"0002", "0003", "0001"}));
    EXPECT_EQ(column(AlbumGridModel::kTypeColumn), QStringList({"图片", "文字", "图片"}));
    EXPECT_EQ(column(AlbumGridModel::kTagsColumn), QStringList({"海", "海", "海"}));
    // China time, as the service's days are.
    EXPECT_EQ(column(AlbumGridModel::kTimeColumn).first(),
              QDateTime::fromMSecsSinceEpoch(blog.posts[1].time, QTimeZone(8 * 3600))
                  .toString("yyyy-MM-dd HH:mm"));
    // "下载" takes the album of the row, wherever it went.
    grid->selectRow(0);
    EXPECT_EQ(grid->SelectedAlbums(3), std::vector<int>({1}));
}

TEST_F(AddressTest, GetLikesListsTheBlogsLikedPosts) {
    fakelofter::Site site;
    site.blogs.push_back(TaggedBlog("blue", "蓝", "2001", {"浪", "礁"}));
    site.blogs.push_back(TaggedBlog("sand", "沙丘", "2002", {"沙"}));
    site.blogs.push_back(TaggedBlog("fan", "读者", "2003", {"随笔"}));
    site.blogs[2].likes = {"sand/" + site.blogs[1].posts[0].permalink,
                           "blue/" + site.blogs[0].posts[1].permalink};
    ServeSite(site);
    StartApp();
    const QString fan = QString::fromStdString(server->blogUrl("fan"));
    dlg->historyBox(IDC_ADDRESS)->setEditText(fan);
    QAction* getLikes = nullptr;
    for (QAction* action : dlg->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("获取喜欢"))
            getLikes = action;
    }
    ASSERT_NE(getLikes, nullptr);
    getLikes->trigger();
    WaitForListingEnd(fan);

    const QAbstractItemModel* cells = dlg->grid()->model();
    ASSERT_EQ(cells->rowCount(), 2);
    EXPECT_EQ(cells->index(0, 1).data().toString(), QStringLiteral("沙"));
    EXPECT_EQ(cells->index(0, AlbumGridModel::kAuthorColumn).data().toString(),
              QStringLiteral("沙丘"));
    EXPECT_EQ(cells->index(1, AlbumGridModel::kAuthorColumn).data().toString(),
              QStringLiteral("蓝"));
}

// A post's address lists its blog and selects the post's album, which "下载" then takes alone.
TEST_F(AddressTest, APostAddressSelectsItsAlbum) {
    fakelofter::Blog blog = NumberedBlog(40);
    const QString permalink = QString::fromStdString(blog.posts[29].permalink);
    fakelofter::Site site;
    site.blogs.push_back(blog);
    ServeSite(site);
    StartApp();

    List(BlogAddress() + "post/" + permalink);
    EXPECT_EQ(SelectedAlbums(), std::vector<int>({29}));
    EXPECT_TRUE(Text(IDC_STATE2).contains(QStringLiteral("已选中地址所指的文章，“下载”只下载它")))
        << Text(IDC_STATE2).toStdString();

    List(BlogAddress() + "post/1a2b_999");
    EXPECT_TRUE(SelectedAlbums().empty());
    EXPECT_TRUE(Text(IDC_STATE2).contains(QStringLiteral("列表中没有地址所指的文章")))
        << Text(IDC_STATE2).toStdString();
}

} // namespace

// Enter lists what the box holds; a longer remembered address that contains it replaces it only
// when the user picks it.
TEST_F(AddressTest, EnterListsTheTypedAddressNotAMatchingEntry) {
    fakelofter::Site site;
    site.blogs.push_back(NumberedBlog(5));
    ServeSite(site);
    StartApp();
    const QString post =
        BlogAddress() + "post/" + QString::fromStdString(site.blogs[0].posts[1].permalink);
    List(post);
    ASSERT_EQ(SelectedAlbums(), std::vector<int>({1}));

    CHistoryComboBox* box = dlg->historyBox(IDC_ADDRESS);
    Type(IDC_ADDRESS, BlogAddress());
    ASSERT_EQ(box->filteredEntries(), QStringList({post.toLower()}));
    QAbstractItemView* list = box->findChild<QCompleter*>()->popup();
    QTest::keyClick(list, Qt::Key_Return);
    WaitForListingEnd(BlogAddress());
    EXPECT_EQ(box->currentText(), BlogAddress());
    EXPECT_TRUE(SelectedAlbums().empty());
    EXPECT_EQ(dlg->state().listed.albumList.count(), 5);

    // Picked with the arrow keys, the entry is what Enter lists.
    Type(IDC_ADDRESS, BlogAddress());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(
        WaitFor([&] { return dlg->state().listState == LIST_IDLE && !SelectedAlbums().empty(); }));
    EXPECT_EQ(box->currentText(), post.toLower());
}
