// Subscriptions on the desktop: "<订阅>" follows the address in the box, and the dialog updates
// them, row by row, while the main window's status line names the source under way.
#include "appwindowtest.h"

#include "controlids.h"
#include "dlgsubscriptions.h"
#include "settings/ui/historycombobox.h"
#include "subscriptions/subscriptionfile.h"

#include <QAction>
#include <QTableWidget>

namespace {

// Both blogs hold the same two albums but have their own name, title and id, so a row or a folder
// shows which source it came from.
class SubscriptionsTest : public AppWindowTest {
  protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        fakelofter::Site site;
        for (const auto& [name, title, id] :
             {std::tuple{"blue", "蓝", "2001"}, std::tuple{"sand", "沙", "2002"}}) {
            fakelofter::Blog blog = MakeBlog({"浪", "礁"});
            blog.name = name;
            blog.title = title;
            blog.id = id;
            site.blogs.push_back(blog);
        }
        // Url() reads the server's address, so the site has to be up before a test types one.
        ServeSite(site);
        StartApp();
    }

    // Works through the window as a user would: fills the address box, then triggers the action
    // found by its text. If no action has that text nothing happens, and the status checks after
    // the call fail.
    void Subscribe(const QString& address) {
        dlg->historyBox(IDC_ADDRESS)->setEditText(address);
        for (QAction* action : dlg->findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("订阅当前地址"))
                action->trigger();
        }
    }

    // The path is appended as it stands, so it is given without a leading slash.
    QString Url(const char* path) const {
        return QString::fromStdString(server->baseUrl()) + QString::fromUtf8(path);
    }

    QStringList Column(const QTableWidget* table, int column) const {
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            cells.append(table->item(row, column)->text());
        return cells;
    }
};

TEST_F(SubscriptionsTest, SubscribedSourcesUpdateRowByRow) {
    dlg->historyBox(IDC_SAVEPATH)->setEditText(workFolder + "saved/");
    Subscribe(Url("blue/"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("已订阅"));
    EXPECT_EQ(Text(IDC_STATE2), Url("blue/"));
    Subscribe(Url("nosuchblog/"));
    Subscribe(Url("sand/"));
    // This address is in the list already, so it adds no row: the table below has three rows, not
    // four.
    Subscribe(Url("blue/"));
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("已经订阅过"));
    // An address that names no blog brings up the single message counted below and adds no row
    // either.
    Subscribe(QStringLiteral("https://www.lofter.com/"));
    EXPECT_EQ(messages.size(), 1);

    DlgSubscriptions dialog(
        dlg->state(),
        [this](const QString& step, const QString& detail) { dlg->ShowStatus(step, detail); },
        dlg.get());
    const QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(Column(table, DlgSubscriptions::Outcome),
              QStringList({"未更新", "未更新", "未更新"}));
    ASSERT_TRUE(dialog.updateAll());
    EXPECT_TRUE(dialog.updating());
    // A second update is refused while the first is under way.
    EXPECT_FALSE(dialog.updateAll());
    // updateAll() returns once the work has begun, so the cells are compared only after updating()
    // turns false.
    ASSERT_TRUE(WaitFor([&] { return !dialog.updating(); }));

    EXPECT_EQ(Column(table, DlgSubscriptions::Name), QStringList({"蓝", "nosuchblog", "沙"}));
    EXPECT_EQ(Column(table, DlgSubscriptions::NewPosts), QStringList({"2", "0", "2"}));
    EXPECT_EQ(Column(table, DlgSubscriptions::Outcome),
              QStringList({"完成，图片2张", "博客不存在", "完成，图片2张"}));
    // The sums of the rows above: 2 + 0 + 2 posts, 2 + 0 + 2 pictures, and one source that failed.
    const QString end =
        QStringLiteral("更新完毕：3个订阅，新帖子4篇，图片4张；失败1个：nosuchblog");
    EXPECT_EQ(dialog.endText(), end);
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("订阅更新结束"));
    EXPECT_EQ(Text(IDC_STATE2), end);
    // The window's own listing stays as it was.
    EXPECT_EQ(dlg->state().listed.albumList.count(), 0);
    EXPECT_TRUE(QFileInfo::exists(workFolder + "saved/蓝/浪/图片1.jpg"));
}

// A stop cuts the update short: the window says so, and what did not end keeps its mark.
TEST_F(SubscriptionsTest, AStoppedUpdateLeavesTheSubscriptionsAsTheyWere) {
    // The delay holds back each reply, so the update is still at its listing when the test looks
    // and then stops it.
    server->edit([](fakelofter::Site& site) { site.options.delayMs = 400; });
    dlg->historyBox(IDC_SAVEPATH)->setEditText(workFolder + "saved/");
    Subscribe(Url("blue/"));
    DlgSubscriptions dialog(
        dlg->state(),
        [this](const QString& step, const QString& detail) { dlg->ShowStatus(step, detail); },
        dlg.get());
    ASSERT_TRUE(dialog.updateAll());
    ASSERT_TRUE(WaitFor([&] { return Text(IDC_STATE1) == QStringLiteral("正在更新订阅（1/1）"); }));
    // The status names the source as its address does, "blue", not by its title "蓝".
    EXPECT_EQ(Text(IDC_STATE2), QStringLiteral("blue：正在获取相册列表"));
    dialog.stopUpdate();
    ASSERT_TRUE(WaitFor([&] { return !dialog.updating(); }));
    EXPECT_EQ(dialog.endText(), QStringLiteral("更新已停止"));
    EXPECT_EQ(Column(dialog.table(), DlgSubscriptions::Outcome), QStringList({"未更新"}));
}

} // namespace
