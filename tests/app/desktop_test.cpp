#include "appwindowtest.h"

#include "controlids.h"
#include "download/recordfiles.h"
#include "mygridctrl.h"
#include "qttranslations.h"
#include "settings/ui/historycombobox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QTest>

namespace {

using DesktopTest = AppWindowTest;

// The program loads Qt's own translations at start, so Qt's standard buttons speak Chinese;
// without the files it goes on in English.
TEST_F(DesktopTest, QtsOwnButtonsSpeakChineseWhenTheTranslationsExist) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "Qt's Chinese translations are not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("标题"), QStringLiteral("问题"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("保存"));

    EXPECT_FALSE(LoadQtTranslations(*qApp, home.path() + "/none"));
}

// After a download the grid tells what each album came to: its picture count from its post
// page, and done, how many pictures failed, or why it was not read; the failed pictures are
// listed beside the album's pictures. The texts stay when the grid is laid out anew.
TEST_F(DesktopTest, TheGridShowsCountsAndOutcomesAfterADownload) {
    fakelofter::Blog blog = MakeBlog({"樱花", "海边", "晚霞"}, 2);
    blog.posts[1].pictures[1].status = 404;
    Serve(blog);
    StartApp();
    ListBlog();
    // The third post is gone by the time its page is read.
    server->edit([](fakelofter::Site& site) { site.blogs[0].posts.pop_back(); });
    dlg->state().moreSettings.pageIntervalMs = 0;
    const QString save = home.path() + QStringLiteral("/下载/");
    dlg->historyBox(IDC_SAVEPATH)->setEditText(save);
    Click(IDC_SELECTALL);
    Click(IDC_DOWNLOAD);
    ASSERT_TRUE(WaitFor([&] { return Text(IDC_STATE1).startsWith(QStringLiteral("下载完毕")); }));
    ASSERT_TRUE(WaitFor([&] { return dlg->state().run.downState == DOWN_IDLE; }));

    const auto expectRows = [&] {
        const QAbstractItemModel* cells = dlg->grid()->model();
        const QStringList counts = {"   2", "   2", "未知"};
        const QStringList notes = {"完成", "1张失败", "未读取：服务器出错"};
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(cells->index(row, 2).data().toString(), counts[row]) << row;
            EXPECT_EQ(cells->index(row, 3).data().toString(), notes[row]) << row;
        }
        // The note's tip tells why the picture failed.
        EXPECT_EQ(cells->index(1, 3).data(Qt::ToolTipRole).toString(),
                  QStringLiteral("1张失败：服务器拒绝（404）"));
    };
    expectRows();
    EXPECT_EQ(Text(IDC_STATE1), QStringLiteral("下载完毕，1个图集未读取，1张失败"));
    const QString album = save + QStringLiteral("春日手帖/海边/");
    EXPECT_TRUE(QFile::exists(album + QString::fromUtf8(FAILED_LIST_NAME)));
    EXPECT_FALSE(QFile::exists(save + QStringLiteral("春日手帖/樱花/") + FAILED_LIST_NAME));

    for (int i = 0; i < 2; ++i) {
        Click(IDC_THUMBMODE);
        ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
    }
    expectRows();
}

// "打开" on a folder the system cannot open says so instead of doing nothing.
TEST_F(DesktopTest, OpeningAMissingFolderSaysSo) {
    StartApp();
    const QString missing = home.path() + QStringLiteral("/没有的文件夹");
    dlg->historyBox(IDC_SAVEPATH)->setEditText(missing);
    Click(IDC_OPENFOLDER);
    ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList({QStringLiteral("找不到“%1”，无法打开。").arg(missing)}));
}

TEST_F(DesktopTest, EscLeavesTheWindowOpen) {
    StartApp();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_TRUE(dlg->isVisible());
}

// A close while a download runs asks once; "no" keeps the window and the run, "yes" stops the
// run, whose transfers are cut off, and closes promptly.
TEST_F(DesktopTest, ClosingDuringADownloadAsksAndThenEndsTheRunPromptly) {
    Serve(MakeBlog({"樱花", "海边"}, 6), 1000);
    StartApp();
    ListBlog();
    dlg->state().moreSettings.pageIntervalMs = 0;
    dlg->historyBox(IDC_SAVEPATH)->setEditText(home.path() + QStringLiteral("/下载/"));
    ClickCell(0, 1);
    ClickCell(1, 1);
    Click(IDC_DOWNLOAD);
    ASSERT_TRUE(WaitFor([&] { return Text(IDC_STATE2).startsWith(QStringLiteral("已开始")); }));

    answer = QMessageBox::No;
    dlg->close();
    EXPECT_EQ(messages, QStringList({"任务正在进行，确定要终止任务并退出吗？"}));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->state().run.downState, DOWN_RUNNING);

    answer = QMessageBox::Yes;
    QElapsedTimer closing;
    closing.start();
    dlg->close();
    EXPECT_LT(closing.elapsed(), 2000);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(dlg->JobsEnded());
    EXPECT_EQ(dlg->state().run.downState, DOWN_IDLE);
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(DesktopTest, ClosingWithNoJobAsksNothing) {
    StartApp();
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

// The window grows from its template's size: the grid takes the new room, the buttons keep to
// the right edge; it never gets smaller than the template.
TEST_F(DesktopTest, AResizeGrowsTheGrid) {
    StartApp();
    const QSize least = dlg->size();
    const QRect grid = dlg->control(IDC_GRID)->geometry();
    const QRect download = dlg->control(IDC_DOWNLOAD)->geometry();
    const QRect address = dlg->control(IDC_ADDRESS)->geometry();
    const int nameWidth = dlg->grid()->columnWidth(1);
    const int noteWidth = dlg->grid()->columnWidth(3);

    dlg->resize(least + QSize(300, 200));
    QTest::qWait(50);
    EXPECT_EQ(dlg->control(IDC_GRID)->geometry(), grid.adjusted(0, 0, 300, 200));
    // The names get the new width, the notes a third of it.
    EXPECT_EQ(dlg->grid()->columnWidth(1), nameWidth + 200);
    EXPECT_EQ(dlg->grid()->columnWidth(3), noteWidth + 100);
    EXPECT_EQ(dlg->control(IDC_DOWNLOAD)->geometry(), download.translated(300, 0));
    EXPECT_EQ(dlg->control(IDC_ADDRESS)->geometry(), address.adjusted(0, 0, 300, 0));

    dlg->resize(least - QSize(100, 100));
    QTest::qWait(50);
    EXPECT_EQ(dlg->size(), least);
    EXPECT_EQ(dlg->control(IDC_GRID)->geometry(), grid);
    EXPECT_EQ(dlg->grid()->columnWidth(1), nameWidth);
    EXPECT_EQ(dlg->grid()->columnWidth(3), noteWidth);
}

} // namespace
