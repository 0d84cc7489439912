/*
 * Triggers the menu items of a started window and follows each change into the settings in memory
 * and into the files of the work folder. Items are found by the number in their action data, menus
 * by their title. Option tests compare three views of one setting: the mark in the menu, the
 * record of the current site, and the bytes of soft.dat, which must equal those of softData after
 * a command. Dialogs are run modally and answered by a step queued before the item is triggered.
 * The last test checks an address helper and needs no window.
 */
#include "appwindowtest.h"

#include "aboutdlg.h"
#include "net/replyrecorder.h"
#include "settings/moresettings.h"
#include "settings/ui/dlgdownset.h"
#include "skylarkmenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <cstring>

namespace {

class MenuTest : public AppWindowTest {
  protected:
    // The window is started here, after the base fixture is ready, so the tests below can use dlg
    // from their first line.
    void SetUp() override {
        AppWindowTest::SetUp();
        StartApp();
    }

    // Searches the actions under the window by their data. An action without data reads as 0, so 0
    // is no usable id. An unknown id records a failure and gives a null pointer, which callers use
    // without a check.
    QAction* Item(int id) const {
        for (QAction* action : dlg->findChildren<QAction*>())
            if (action->data().toInt() == id)
                return action;
        ADD_FAILURE() << "no menu item " << id;
        return nullptr;
    }
    QMenu* Menu(const QString& title) const {
        for (QMenu* menu : dlg->findChildren<QMenu*>())
            if (menu->title() == title)
                return menu;
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }
    // What the item shows once "<设置>" has opened.
    QAction* SettingsItem(int id) const {
        // Sends the signal that an opening menu sends, so the marks and greying are brought up to
        // date without a popup on screen. A test that reads them through Item alone could see the
        // state of an earlier opening.
        emit Menu(u"<设置>"_qs)->aboutToShow();
        return Item(id);
    }
    uint16_t Options() const { return dlg->state().jobSettings().save.options; }
    QByteArray SavedBytes() const {
        // A file that cannot be opened gives an empty array, which never equals the bytes of
        // softData, so a missing save fails the comparison.
        QFile file(workFolder + u"soft.dat"_qs);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray MemoryBytes() const {
        // The lock is held while the bytes are copied, so a change made under the same mutex
        // cannot leave the copy half old and half new.
        std::lock_guard lock(dlg->state().settingsMutex);
        return QByteArray(reinterpret_cast<const char*>(&dlg->state().softData),
                          sizeof(ST_SOFTDATA));
    }
    // Runs the command of the item; a modal dialog it opens is handed to the given step.
    void RunWithDialog(int id, const std::function<void(QWidget*)>& step) {
        // The step has to be queued before the trigger, since a modal dialog keeps trigger from
        // returning until it closes. The timer fires in the dialog's own event loop. It holds step
        // by reference, so the item must open a dialog and the step must close it.
        QTimer::singleShot(0, [&] { step(QApplication::activeModalWidget()); });
        Item(id)->trigger();
    }
};

struct ToggleCase {
    int id;
    uint16_t flag;
};

} // namespace

TEST_F(MenuTest, EachToggleFlipsItsFlagShowsItsMarkAndSavesAtOnce) {
    const ToggleCase cases[] = {
        {32802, OPT_THUNDERONLY}, {32804, OPT_ORIGNAMEFILE},   {32799, OPT_FIXORDER},
        {32800, OPT_FIXFORMAT},   {32774, OPT_SKIPDOWNLOADED}, {32812, OPT_OPENFOLDER},
        {32816, OPT_ORIGINALPIC},
    };
    // The offset and the flags below belong to the LOFTER record, so they only fit while that site
    // is the current one.
    ASSERT_EQ(dlg->state().listed.siteIndex, SITE_LOFTER);
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.id);
        const uint16_t before = Options();
        const bool wasSet = (before & c.flag) != 0;
        EXPECT_EQ(SettingsItem(c.id)->isChecked(), wasSet);
        EXPECT_TRUE(SettingsItem(c.id)->isEnabled());

        Item(c.id)->trigger();
        EXPECT_EQ(Options(), before ^ c.flag);
        EXPECT_EQ(SettingsItem(c.id)->isChecked(), !wasSet);
        EXPECT_EQ(SavedBytes(), MemoryBytes());

        // The flag sits at its place in the LOFTER record of the file.
        const qsizetype at = 192 + SITE_LOFTER * qsizetype(sizeof(ST_SAVEPARAM)) + 480;
        uint16_t saved = 0;
        // The two bytes are copied out because their place in the array need not be aligned for a
        // uint16_t. The temporary array lives until the end of this statement.
        std::memcpy(&saved, SavedBytes().constData() + at, sizeof saved);
        EXPECT_EQ(saved, before ^ c.flag);

        // A second trigger takes the flag back, which proves the way off as well and lets the next
        // case start from the same options.
        Item(c.id)->trigger();
        EXPECT_EQ(Options(), before);
        EXPECT_EQ(SettingsItem(c.id)->isChecked(), wasSet);
        EXPECT_EQ(SavedBytes(), MemoryBytes());
    }
}

TEST_F(MenuTest, SiteBoundTogglesAreGreyedAndTheTaobaoPairExcludesEachOther) {
    for (int id : {32776, 32808, 32814})
        EXPECT_FALSE(SettingsItem(id)->isEnabled()) << id;
    EXPECT_FALSE(Menu(u"<导入/导出>"_qs)->isEnabled());
    EXPECT_FALSE(Menu(u"<导入/导出>"_qs)->menuAction()->isEnabled());

    // Only a Taobao site reaches the pair.
    dlg->state().listed.siteIndex = 11;
    EXPECT_TRUE(SettingsItem(32808)->isEnabled());
    Item(32808)->trigger();
    // The second trigger must set its own flag and clear the one set just before, so masking with
    // both flags leaves OPT_TAOBAODESC alone.
    Item(32814)->trigger();
    const uint16_t options = dlg->state().jobSettings().save.options;
    EXPECT_EQ(options & (OPT_TAOBAOMAIN | OPT_TAOBAODESC), OPT_TAOBAODESC);
    EXPECT_FALSE(SettingsItem(32808)->isChecked());
    EXPECT_TRUE(SettingsItem(32814)->isChecked());
    EXPECT_EQ(SavedBytes(), MemoryBytes());
    // Puts the site back to the one the window started with before the fixture takes the window
    // down.
    dlg->state().listed.siteIndex = SITE_LOFTER;
}

TEST_F(MenuTest, DownloadSettingsOkSavesTheLofterRecordAndEscapeSavesNothing) {
    RunWithDialog(32778, [](QWidget* modal) {
        auto* dialog = dynamic_cast<CDlgDownSet*>(modal);
        ASSERT_NE(dialog, nullptr);
        static_cast<QLineEdit*>(dialog->control(CDlgDownSet::IDC_THREADS))->setText(u"7"_qs);
        static_cast<QLineEdit*>(dialog->control(CDlgDownSet::IDC_TIMEOUT))->setText(u"3600"_qs);
        static_cast<QLineEdit*>(dialog->control(CDlgDownSet::IDC_PAGEINTERVAL))->setText(u"5"_qs);
        static_cast<QPushButton*>(dialog->control(CDlgDownSet::IDC_OK))->click();
    });
    const ST_DOWNPARAM params = dlg->state().jobSettings().down;
    EXPECT_EQ(params.threadCount, 7);
    EXPECT_EQ(params.timeoutSec, 3600);
    // The box takes seconds and the setting holds milliseconds, so 5 becomes 5000. The next line
    // loads it again from the work folder, which proves that it was written and not just kept in
    // memory.
    EXPECT_EQ(dlg->state().jobSettings().more.pageIntervalMs, 5000);
    EXPECT_EQ(LoadMoreSettings(dlg->state().workFolder).pageIntervalMs, 5000);
    const QByteArray saved = SavedBytes();
    EXPECT_EQ(saved, MemoryBytes());

    RunWithDialog(32778, [](QWidget* modal) {
        auto* dialog = dynamic_cast<CDlgDownSet*>(modal);
        ASSERT_NE(dialog, nullptr);
        // A changed but valid value is typed before the dialog is rejected; without it, unchanged
        // settings would prove nothing.
        static_cast<QLineEdit*>(dialog->control(CDlgDownSet::IDC_THREADS))->setText(u"3"_qs);
        dialog->reject();
    });
    EXPECT_EQ(dlg->state().jobSettings().down.threadCount, 7);
    EXPECT_EQ(SavedBytes(), saved);
}

TEST_F(MenuTest, AboutShowsTheVersion) {
    QString version;
    RunWithDialog(32775, [&](QWidget* modal) {
        ASSERT_NE(dynamic_cast<CAboutDlg*>(modal), nullptr);
        version = modal->findChild<QLabel*>(u"1014"_qs)->text();
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_EQ(version, u"版本号：01.00.00.00"_qs);
}

TEST_F(MenuTest, MenuBarHoldsTheEntriesInOrder) {
    QStringList titles;
    for (QAction* action : dlg->findChild<QMenuBar*>()->actions())
        titles.append(action->text());
    // The entry of 13 spaces is a menu bar action like the others and takes part in the order,
    // just before <帮助>.
    EXPECT_EQ(titles, (QStringList{u"<登录>"_qs, u"<设置>"_qs, u"<导入/导出>"_qs, u"<订阅>"_qs,
                                   u"<辅助功能>"_qs, QString(13, u' '), u"<帮助>"_qs}));
    EXPECT_EQ(Menu(u"<登录>"_qs)->actions().first()->text(), u"LOFTER"_qs);
    EXPECT_EQ(Menu(u"<登录>"_qs)->actions().size(), 13);
}

// The switch keeps replies in a folder of the work folder that it names, until it is turned off.
TEST_F(MenuTest, SavingRepliesNamesItsFolderAndStopsWhenTurnedOff) {
    QAction* keep = Item(32833);
    ASSERT_TRUE(keep->isCheckable());
    EXPECT_EQ(keep->text(), u"保存服务器回复（排错用）"_qs);
    keep->trigger();
    const QString folder = RepliesFolder();
    EXPECT_TRUE(folder.startsWith(workFolder + u"replies/"_qs)) << folder.toStdString();
    EXPECT_TRUE(QDir(folder).exists());
    // The message arrives through the event loop, so it is awaited, while the folder is already
    // there when trigger returns.
    ASSERT_TRUE(WaitFor([this] { return !messages.isEmpty(); }));
    EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(folder)));
    keep->trigger();
    EXPECT_EQ(RepliesFolder(), QString());
}

// A folder that cannot be made keeps nothing, and the switch says so by staying off.
TEST_F(MenuTest, SavingRepliesWithoutItsFolderStaysOff) {
    // A plain file takes the name that the folder needs, so creating anything below it fails
    // whatever rights the test runs with.
    QFile blocker(workFolder + u"replies"_qs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QAction* keep = Item(32833);
    keep->trigger();
    EXPECT_FALSE(keep->isChecked());
    EXPECT_EQ(RepliesFolder(), QString());
    ASSERT_TRUE(WaitFor([this] { return !messages.isEmpty(); }));
    EXPECT_TRUE(messages.last().startsWith(u"无法创建文件夹"_qs)) << messages.last().toStdString();
}

// A number is added only for sub kind 0 and only if the trimmed text is all digits: " 123456 "
// counts, while "12a", an empty text or another address leaves the bare zone address.
TEST(QQZoneAddressTest, AddsANumberTypedIntoTheAddressBox) {
    const QString zone = u"https://user.qzone.qq.com/"_qs;
    const struct {
        const char16_t* text;
        int subKind;
        QString expected;
    } cases[] = {
        {u"123456", 0, zone + u"123456"_qs},
        {u" 123456 ", 0, zone + u"123456"_qs},
        {u"", 0, zone},
        {u"123456", 1, zone},
        {u"https://blog.lofter.com/", 0, zone},
        {u"12a", 0, zone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QQZoneAddress(QString::fromUtf16(c.text), c.subKind), c.expected)
            << QString::fromUtf16(c.text).toStdString();
}
