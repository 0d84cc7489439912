/*
 * Starts the application under different conditions and checks the window it comes up with: a
 * first run, saved recent lists, a damaged settings file, another start folder, text on the
 * clipboard. What the window reads at its start has to be in place before StartApp is called, so
 * each test prepares files, folder or clipboard first. The drop tests instead act on the running
 * window and then load the settings again from the work folder to see that the change was saved.
 */
#include "appwindowtest.h"

#include "controlids.h"
#include "settings/recentlists.h"
#include "settings/settingsfile.h"
#include "settings/ui/historycombobox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

using StartupTest = AppWindowTest;

TEST_F(StartupTest, AFirstRunFromATemporaryFolderSavesIntoTheDocuments) {
    StartApp();

    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("云雀LOFTER收藏家"));
    const QList<QSize> iconSizes = dlg->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(256, 256)));
    // The first start already writes the settings file, at its full fixed size.
    EXPECT_EQ(QFileInfo(workFolder + "soft.dat").size(), SOFTDATA_SIZE);
    const QString documents = home.path() + QStringLiteral("/Documents/澜图坊/");
    EXPECT_EQ(Text(IDC_SAVEPATH), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());
    EXPECT_TRUE(Text(IDC_ADDRESS).isEmpty());

    const auto* site = control<QComboBox>(IDC_SITE);
    // The combo box index must match the site constants, because the same number is expected in
    // listed.siteIndex.
    EXPECT_EQ(site->count(), 20);
    EXPECT_EQ(site->currentIndex(), SITE_LOFTER);
    EXPECT_EQ(site->currentText(), QStringLiteral("LOFTER"));
    EXPECT_EQ(dlg->state().listed.siteIndex, SITE_LOFTER);
    EXPECT_TRUE(dlg->control(IDC_SUBKIND)->isHidden());
    EXPECT_FALSE(dlg->control(IDC_DOWNLOAD)->isEnabled());
    EXPECT_TRUE(dlg->control(IDC_GETLIST)->isEnabled());
    EXPECT_TRUE(dlg->control(IDC_HOMELINK)->isEnabled());
    EXPECT_TRUE(dlg->control(IDC_STARTNOTICE)->isVisible());
    EXPECT_FALSE(control<QLabel>(IDC_STARTNOTICE)->text().isEmpty());
    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StartupTest, RecentListsOfSoftDatFillTheBoxesAndTheNewestPathIsUsed) {
    // Settings of a first run, so that nothing else in them is out of its limits and told.
    ST_SOFTDATA data;
    // An empty result means there was nothing to report. Loading first also fills data with valid
    // defaults, which the entries below are added to.
    ASSERT_TRUE(LoadSettings(data, workFolder).isEmpty());
    AddRecent(data, QStringLiteral("/pictures/old/"), RECENT_PATHS);
    // Added last, so it stands first in the list and becomes the save path.
    AddRecent(data, QStringLiteral("/pictures/new/"), RECENT_PATHS);
    AddRecent(data, QStringLiteral("http://a.lofter.com/"), RECENT_URLS);
    ASSERT_TRUE(SaveSettings(data, workFolder));

    StartApp();

    // The recent path wins over the documents folder of a start from a temporary folder.
    EXPECT_EQ(Text(IDC_SAVEPATH), QStringLiteral("/pictures/new/"));
    EXPECT_EQ(dlg->historyBox(IDC_SAVEPATH)->history(),
              QStringList({"/pictures/new/", "/pictures/old/"}));
    EXPECT_EQ(dlg->historyBox(IDC_ADDRESS)->history(), QStringList({"http://a.lofter.com/"}));
}

TEST_F(StartupTest, ADamagedSoftDatIsToldOnceWhenTheWindowShows) {
    const QByteArray damaged(100, '\x7f');
    {
        QFile file(workFolder + "soft.dat");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    StartApp();
    ASSERT_TRUE(WaitFor([&] { return !messages.isEmpty(); }));
    // Time for a second box, should one follow.
    QTest::qWait(300);

    EXPECT_EQ(messages, QStringList(QStringLiteral("设置文件 soft.dat 已损坏，原文件已保存为 "
                                                   "soft.dat.bak，已恢复为默认设置。")));
    QFile backup(workFolder + "soft.dat.bak");
    // The backup must hold the damaged bytes themselves, so nothing the user had is lost when the
    // defaults take over.
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), damaged);
    EXPECT_EQ(dlg->state().softData.downParams[SITE_LOFTER].threadCount, 5);
}

TEST_F(StartupTest, AStartOutsideATemporaryFolderSavesIntoTheWorkFolder) {
    // The build folder may itself lie below a temporary folder; shared memory never does.
    QString base = QCoreApplication::applicationDirPath();
    // A build folder below /tmp/ would count as temporary and send the save path to the documents,
    // the very case this test has to avoid.
    if (base.contains(QStringLiteral("/tmp/")))
        base = QStringLiteral("/dev/shm");
    QTemporaryDir outside(base + "/work-XXXXXX");
    // Where no such folder can be made, as on a system without /dev/shm, the test is skipped and
    // does not fail.
    if (!outside.isValid())
        GTEST_SKIP() << "no folder outside a temporary folder to start from";
    // The save path follows the current folder, so the change has to come before the start.
    QDir::setCurrent(outside.path());

    StartApp();

    EXPECT_EQ(Text(IDC_SAVEPATH), outside.path() + u'/');
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/Documents"));
}

struct ClipboardCase {
    const char* label;
    QString clipboard;
    QString address;
};

// Found by GoogleTest through the type's namespace, so a failure names the case by its label and
// not by its raw bytes or 250 letters of text.
void PrintTo(const ClipboardCase& c, std::ostream* out) {
    *out << c.label;
}

class ClipboardTest : public AppWindowTest, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(ClipboardTest, AShortClipboardTextBecomesTheAddress) {
    // The clipboard is read while the window starts, so text put there later would not reach the
    // address box.
    QGuiApplication::clipboard()->setText(GetParam().clipboard);
    StartApp();
    EXPECT_EQ(Text(IDC_ADDRESS), GetParam().address);
}

// The text is trimmed before use, so blanks alone count as nothing. 199 characters are still taken
// and 250 are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardTest,
    ::testing::Values(ClipboardCase{"blanks", "  http://a.lofter.com/ \n", "http://a.lofter.com/"},
                      ClipboardCase{"longest", QString(199, u'x'), QString(199, u'x')},
                      ClipboardCase{"too long", QString(250, u'x'), QString()},
                      ClipboardCase{"only blanks", "   ", QString()}));

struct DropCase {
    QString dropped;
    QString savePath;
};

void PrintTo(const DropCase& c, std::ostream* out) {
    PrintTo(c.dropped, out);
}

class DropTest : public AppWindowTest, public ::testing::WithParamInterface<DropCase> {
  protected:
    // Plays one drag by hand: the enter event must be accepted first, as a real drop follows only
    // then. sendEvent returns after the event is handled, so data on the stack outlives both
    // events.
    void Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &drop);
        ASSERT_TRUE(drop.isAccepted());
    }
};

TEST_P(DropTest, ADroppedItemSetsItsFolderOnceAmongTheRecentPaths) {
    StartApp();
    Drop(GetParam().dropped);
    // The same item again must not add a second entry, which the lists of exactly one path below
    // prove.
    Drop(GetParam().dropped);

    EXPECT_EQ(Text(IDC_SAVEPATH), GetParam().savePath);
    EXPECT_EQ(RecentEntries(dlg->state().softData, RECENT_PATHS),
              QStringList({GetParam().savePath}));
    EXPECT_EQ(dlg->historyBox(IDC_SAVEPATH)->history(), QStringList({GetParam().savePath}));
    // Loaded into a fresh record, so the path can only have come from the file.
    ST_SOFTDATA saved{};
    EXPECT_TRUE(LoadSettings(saved, workFolder).isEmpty());
    EXPECT_EQ(RecentEntries(saved, RECENT_PATHS), QStringList({GetParam().savePath}));
}

// The last part of a path counts as a file name when it has a dot, so cat.jpg is cut off and
// /data/v1.2 gives /data/. Without a dot it is kept as a folder and gets a closing slash.
INSTANTIATE_TEST_SUITE_P(Items, DropTest,
                         ::testing::Values(DropCase{"/data/pictures/cat.jpg", "/data/pictures/"},
                                           DropCase{"/data/pictures", "/data/pictures/"},
                                           DropCase{"/data/v1.2", "/data/"}));

} // namespace
