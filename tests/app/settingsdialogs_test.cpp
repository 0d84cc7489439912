/*
 * Fills the two settings dialogs, presses OK or Escape, and compares the records they were given
 * with what should have been stored. Both dialogs work on records owned by the test: OK writes the
 * fields back after checking them, and a refused OK or an Escape leaves the records as they were.
 * The download dialog is tested mostly with tables of typed texts, each row with fresh records and
 * a fresh dialog. The save dialog has a fixture that fills one record and opens the dialog on it.
 */
#include "appwindowtest.h"

#include "settings/ui/dlgdownset.h"
#include "settings/ui/dlgsaveset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The settings dialogs need no main window; the fixture answers and remembers their messages.
using SettingsDialogTest = AppWindowTest;

// In order: smallest size, largest size, threads, timeout. The texts of a DownCase come in another
// order, with threads and timeout first, so a new table row has to swap the pairs.
constexpr ST_DOWNPARAM kOldDown{100, 2000, 5, 30};

// One OK press: the four texts typed, whether the dialog takes them, and the record expected
// afterwards.
struct DownCase {
    const char16_t* threads;
    const char16_t* timeout;
    const char16_t* minSize;
    const char16_t* maxSize;
    bool accepted;
    ST_DOWNPARAM stored; // the record after OK; the old one when refused
};

bool operator==(const ST_DOWNPARAM& a, const ST_DOWNPARAM& b) {
    return a.minSizeK == b.minSizeK && a.maxSizeK == b.maxSizeK && a.threadCount == b.threadCount &&
           a.timeoutSec == b.timeoutSec;
}

// The field must really be a QLineEdit, as the cast is not checked at run time.
void SetText(QWidget* field, const QString& text) {
    static_cast<QLineEdit*>(field)->setText(text);
}

} // namespace

TEST_F(SettingsDialogTest, DownSetShowsTheRecordAndStoresOnlyValidValuesCutTo16Bits) {
    // Values are cut to 16 bits before the limits are checked: 65546 - 65536 = 10 is a valid
    // timeout, 70000 becomes 4464, -2 becomes 65534, and 65537 threads become 1. Text that is no
    // number, or one too large to read, counts as 0, which is fine for a size but refused for
    // threads. Accepted are 1 to 15 threads and 10 to 3600 seconds. The largest size may be below
    // the smallest only when it is 0.
    const DownCase cases[] = {
        {u"15", u"10", u"0", u"0", true, {0, 0, 15, 10}},
        {u"1", u"3600", u"100", u"500", true, {100, 500, 1, 3600}},
        {u"1", u"3601", u"0", u"0", false, kOldDown},
        {u"5", u"30", u"500", u"100", false, kOldDown},
        {u"5", u"30", u"500", u"0", true, {500, 0, 5, 30}},
        {u"0", u"10", u"0", u"0", false, kOldDown},
        {u"16", u"10", u"0", u"0", false, kOldDown},
        {u"8", u"9", u"0", u"0", false, kOldDown},
        {u"-1", u"10", u"0", u"0", false, kOldDown},
        {u"8", u"65546", u"70000", u"-2", true, {4464, 65534, 8, 10}},
        {u"65537", u"10", u"0", u"0", true, {0, 0, 1, 10}},
        {u" 3 ", u"20", u"abc", u"99999999999", true, {0, 0, 3, 20}},
        {u"abc", u"10", u"0", u"0", false, kOldDown},
        {u"", u"", u"", u"", false, kOldDown},
    };
    for (const DownCase& c : cases) {
        SCOPED_TRACE(
            (QString::fromUtf16(c.threads) + u'/' + QString::fromUtf16(c.timeout)).toStdString());
        // The fixture outlives the rows, so messages of an earlier refusal are dropped to let the
        // last check count only this row's.
        messages.clear();
        ST_DOWNPARAM record = kOldDown;
        ST_MORESETTINGS more;
        CDlgDownSet dialog(record, more);
        dialog.show();
        // The old values must show before anything is typed, or a row could pass with fields that
        // were never filled from the record.
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.control(CDlgDownSet::IDC_THREADS))->text(),
                  u"5"_qs);
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.control(CDlgDownSet::IDC_MAXSIZE))->text(),
                  u"2000"_qs);
        SetText(dialog.control(CDlgDownSet::IDC_THREADS), QString::fromUtf16(c.threads));
        SetText(dialog.control(CDlgDownSet::IDC_TIMEOUT), QString::fromUtf16(c.timeout));
        SetText(dialog.control(CDlgDownSet::IDC_MINSIZE), QString::fromUtf16(c.minSize));
        SetText(dialog.control(CDlgDownSet::IDC_MAXSIZE), QString::fromUtf16(c.maxSize));
        static_cast<QPushButton*>(dialog.control(CDlgDownSet::IDC_OK))->click();

        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // A refused OK leaves the dialog open, so the user can correct the value.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_TRUE(record == c.stored);
        EXPECT_EQ(messages, c.accepted ? QStringList() : QStringList{u"参数错误"_qs});
    }
}

// The page interval (seconds) and the low-speed limit are kept beside soft.dat's record.
TEST_F(SettingsDialogTest, DownSetTakesTheIntervalsAndTheLowSpeedLimit) {
    // Intervals are typed in seconds, with fractions allowed, and stored in milliseconds: 1.5
    // gives 1500 and 0.5 gives 500. They may run from 0 to 600. The low speed may be 0, but its
    // time must be at least 1. Refused rows expect 3000, 1024 and 0, the values a fresh
    // ST_MORESETTINGS starts with.
    const struct {
        const char16_t* interval;
        const char16_t* lowSpeed;
        const char16_t* lowSpeedTime;
        const char16_t* apiInterval;
        bool accepted;
        int intervalMs;
        int lowSpeedBytes;
        int apiIntervalMs;
    } cases[] = {
        {u"1.5", u"1024", u"30", u"0", true, 1500, 1024, 0},
        {u"0", u"0", u"1", u"0.5", true, 0, 0, 500},
        {u"600", u"2048", u"60", u"600", true, 600000, 2048, 600000},
        {u"-1", u"1024", u"30", u"0", false, 3000, 1024, 0},
        {u"601", u"1024", u"30", u"0", false, 3000, 1024, 0},
        {u"abc", u"1024", u"30", u"0", false, 3000, 1024, 0},
        {u"3", u"-5", u"30", u"0", false, 3000, 1024, 0},
        {u"3", u"1024", u"0", u"0", false, 3000, 1024, 0},
        {u"3", u"1024", u"30", u"601", false, 3000, 1024, 0},
        {u"3", u"1024", u"30", u"x", false, 3000, 1024, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.interval).toStdString());
        ST_DOWNPARAM record = kOldDown;
        ST_MORESETTINGS more;
        CDlgDownSet dialog(record, more);
        dialog.show();
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.control(CDlgDownSet::IDC_PAGEINTERVAL))->text(),
                  u"3"_qs);
        SetText(dialog.control(CDlgDownSet::IDC_PAGEINTERVAL), QString::fromUtf16(c.interval));
        SetText(dialog.control(CDlgDownSet::IDC_LOWSPEED), QString::fromUtf16(c.lowSpeed));
        SetText(dialog.control(CDlgDownSet::IDC_LOWSPEEDTIME), QString::fromUtf16(c.lowSpeedTime));
        SetText(dialog.control(CDlgDownSet::IDC_APIINTERVAL), QString::fromUtf16(c.apiInterval));
        static_cast<QPushButton*>(dialog.control(CDlgDownSet::IDC_OK))->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // All three values are checked on refusal too: one bad field must keep the good ones from
        // being stored. In the row with -5 as low speed, the interval is valid, yet nothing may
        // change.
        EXPECT_EQ(more.pageIntervalMs, c.intervalMs);
        EXPECT_EQ(more.lowSpeedBytesPerSec, c.lowSpeedBytes);
        EXPECT_EQ(more.apiIntervalMs, c.apiIntervalMs);
    }
}

TEST_F(SettingsDialogTest, DownSetTakesTheRateLimitAndTheReadPause) {
    // The limit is a whole number from 0 to 10485760, both ends included. One more, a negative
    // number, a fraction or a word is refused and leaves the 300 set below.
    const struct {
        const char16_t* limit;
        bool accepted;
        int storedKBps;
    } cases[] = {
        {u"2000", true, 2000},     {u"0", true, 0},     {u"10485760", true, 10485760},
        {u"10485761", false, 300}, {u"-1", false, 300}, {u"abc", false, 300},
        {u"1.5", false, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.limit).toStdString());
        ST_DOWNPARAM record = kOldDown;
        ST_MORESETTINGS more;
        // Set before the dialog is made, which reads its fields from the settings at that time. As
        // no accepted row types 300, a kept value cannot be mistaken for a stored one.
        more.limitRateKBps = 300;
        CDlgDownSet dialog(record, more);
        dialog.show();
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.control(CDlgDownSet::IDC_LIMITRATE))->text(),
                  u"300"_qs);
        auto* pause = static_cast<QCheckBox*>(dialog.control(CDlgDownSet::IDC_READPAUSE));
        EXPECT_EQ(pause->text(), u"读取后暂停"_qs);
        EXPECT_TRUE(pause->isChecked());
        // The box is cleared in refused rows as well, so the last check shows that a bad limit
        // also holds back a valid change of another field.
        pause->setChecked(false);
        SetText(dialog.control(CDlgDownSet::IDC_LIMITRATE), QString::fromUtf16(c.limit));
        static_cast<QPushButton*>(dialog.control(CDlgDownSet::IDC_OK))->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(more.limitRateKBps, c.storedKBps);
        EXPECT_EQ(more.pauseAfterRead, !c.accepted);
    }
}

TEST_F(SettingsDialogTest, DownSetChoosesTheListSourceVideosAlbumOrderAndBook) {
    ST_DOWNPARAM record = kOldDown;
    ST_MORESETTINGS more;
    CDlgDownSet dialog(record, more);
    dialog.show();
    auto* source = static_cast<QComboBox*>(dialog.control(CDlgDownSet::IDC_LISTSOURCE));
    EXPECT_EQ(source->currentText(), u"自动"_qs);
    // The index of the list entry is itself the stored value, so the entries must stay in the
    // order of the LIST_SOURCE values.
    source->setCurrentIndex(LIST_SOURCE_WEB);
    static_cast<QCheckBox*>(dialog.control(CDlgDownSet::IDC_VIDEOS))->setChecked(true);
    auto* oneAlbum = static_cast<QCheckBox*>(dialog.control(CDlgDownSet::IDC_ONEALBUM));
    EXPECT_EQ(oneAlbum->text(), u"逐个相册下载"_qs);
    // Checked as off first, so the true value after OK can only come from the click made here.
    EXPECT_FALSE(oneAlbum->isChecked());
    oneAlbum->setChecked(true);
    auto* book = static_cast<QCheckBox*>(dialog.control(CDlgDownSet::IDC_EPUB));
    EXPECT_EQ(book->text(), u"生成电子书"_qs);
    EXPECT_FALSE(book->isChecked());
    book->setChecked(true);
    static_cast<QPushButton*>(dialog.control(CDlgDownSet::IDC_OK))->click();
    EXPECT_EQ(more.listSource, LIST_SOURCE_WEB);
    EXPECT_TRUE(more.downloadVideos);
    EXPECT_TRUE(more.oneAlbumAtATime);
    EXPECT_TRUE(more.makeBook);
}

TEST_F(SettingsDialogTest, DownSetClosedWithEscapeAfterAnErrorKeepsTheRecord) {
    ST_DOWNPARAM record = kOldDown;
    ST_MORESETTINGS more;
    CDlgDownSet dialog(record, more);
    dialog.show();
    SetText(dialog.control(CDlgDownSet::IDC_THREADS), u"0"_qs);
    // This OK is refused for 0 threads and leaves the dialog open; Escape then has to close it as
    // rejected, without any trace of the failed try in the record.
    static_cast<QPushButton*>(dialog.control(CDlgDownSet::IDC_OK))->click();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(record == kOldDown);
}

// Holds a filled save record and the dialog opened on it. The dialog writes to this very record on
// OK, so record is declared first and is destroyed after the dialog.
class SaveSetTest : public SettingsDialogTest {
  protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        SetFieldText(record.filePrefix, u"前"_qs);
        SetFieldText(record.fileSuffix, u"后"_qs);
        SetFieldText(record.replaceFrom, u"a"_qs);
        SetFieldText(record.replaceTo, u"b"_qs);
        // Escapes such as ?3 are plain text to the dialog; it shows and stores them unchanged.
        SetFieldText(record.albumPrefix, u"?3_"_qs);
        SetFieldText(record.albumSuffix, u"_?1"_qs);
        record.options = OPT_FIXORDER;
        // Here 2 selects naming by URL, and folder mode 1 below selects no album folder. Both
        // differ from the choices the OK test clicks, 1 and 0, so a choice that was not stored
        // would show.
        record.nameBase = 2;
        record.albumFolderMode = 1;
        // Made only once the record is complete, because the fields show what it holds at this
        // moment.
        dialog = std::make_unique<CDlgSaveSet>(record);
        dialog->show();
    }
    // The two helpers cast without a check, so an id must belong to the kind of control its helper
    // names.
    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(dialog->control(id)); }
    QRadioButton* Radio(int id) { return static_cast<QRadioButton*>(dialog->control(id)); }

    ST_SAVEPARAM record{};
    std::unique_ptr<CDlgSaveSet> dialog;
};

TEST_F(SaveSetTest, ShowsTheRecord) {
    EXPECT_EQ(Edit(CDlgSaveSet::IDC_FILEPREFIX)->text(), u"前"_qs);
    EXPECT_EQ(Edit(CDlgSaveSet::IDC_FILESUFFIX)->text(), u"后"_qs);
    EXPECT_EQ(Edit(CDlgSaveSet::IDC_REPLACEFROM)->text(), u"a"_qs);
    EXPECT_EQ(Edit(CDlgSaveSet::IDC_REPLACETO)->text(), u"b"_qs);
    EXPECT_EQ(Edit(CDlgSaveSet::IDC_ALBUMPREFIX)->text(), u"?3_"_qs);
    EXPECT_EQ(Edit(CDlgSaveSet::IDC_ALBUMSUFFIX)->text(), u"_?1"_qs);
    EXPECT_TRUE(Radio(CDlgSaveSet::IDC_NAMEURL)->isChecked());
    // Only one name choice may be checked; a dialog that marked several would pass with the line
    // above alone.
    EXPECT_FALSE(Radio(CDlgSaveSet::IDC_NAMEDESC)->isChecked());
    EXPECT_TRUE(Radio(CDlgSaveSet::IDC_ALBUMNONE)->isChecked());
}

TEST_F(SaveSetTest, OkStoresTextsCutTo38UnitsAndTheRadioChoices) {
    const QString fifty = QString(50, u'x');
    // A cut inside a surrogate pair would leave half a character in a file name.
    const QString emoji = QString(37, u'y') + QStringLiteral("😀z");
    Edit(CDlgSaveSet::IDC_FILEPREFIX)->setText(fifty);
    Edit(CDlgSaveSet::IDC_FILESUFFIX)->setText(emoji);
    Edit(CDlgSaveSet::IDC_REPLACETO)->clear();
    // Exactly 38 units must survive whole. The limit counts UTF-16 units and not bytes, so Chinese
    // text gets as much room as Latin.
    Edit(CDlgSaveSet::IDC_ALBUMSUFFIX)->setText(QString(38, u'相'));
    Radio(CDlgSaveSet::IDC_NAMENUMBER)->click();
    Radio(CDlgSaveSet::IDC_ALBUMNAME)->click();
    static_cast<QPushButton*>(dialog->control(CDlgSaveSet::IDC_OK))->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(FieldText(record.filePrefix), fifty.left(38));
    EXPECT_EQ(FieldText(record.fileSuffix), QString(37, u'y'));
    // This field was not touched and the next one was emptied, so one must keep its text and the
    // other must not fall back to the old "b".
    EXPECT_EQ(FieldText(record.replaceFrom), u"a"_qs);
    EXPECT_EQ(FieldText(record.replaceTo), u""_qs);
    EXPECT_EQ(FieldText(record.albumPrefix), u"?3_"_qs);
    EXPECT_EQ(FieldText(record.albumSuffix), QString(38, u'相'));
    EXPECT_EQ(record.nameBase, 1);
    EXPECT_EQ(record.albumFolderMode, 0);
    // The options share the record but have no control touched here; OK must hand them back
    // unchanged.
    EXPECT_EQ(record.options, OPT_FIXORDER);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SaveSetTest, EscapeKeepsTheRecord) {
    const ST_SAVEPARAM before = record;
    Edit(CDlgSaveSet::IDC_FILEPREFIX)->setText(u"new"_qs);
    Radio(CDlgSaveSet::IDC_NAMEDESC)->click();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Compares the whole record byte by byte, so a change in a field without a control would show
    // as well.
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(SaveSetTest, HelpLinkShowsThePrefixAndEscapeRules) {
    // Sends the label's own signal in place of a mouse click on the link, whose position in the
    // text depends on the font.
    emit static_cast<QLabel*>(dialog->control(CDlgSaveSet::IDC_HELPLINK))->linkActivated(u"#"_qs);
    ASSERT_EQ(messages.size(), 1);
    const QString help = messages.first();
    EXPECT_EQ(help, SaveSetHelpText());
    EXPECT_TRUE(help.startsWith(u"设置前后缀，可以在图片本来的文件名前后加上指定的字符\n"));
    EXPECT_TRUE(help.contains(u"_com.jpg\n相册名那里前后缀一样\n同时，支持转义字符，"));
    EXPECT_TRUE(help.contains(u"只支持?1,?3,?4,?5,?9）：\n?1:相册名称\n?2:图片在相册中的序号\n"));
    EXPECT_TRUE(help.contains(u"?4:作者(文章所在博客的名称)\n?5:发布日期(格式为：2024-01-31)\n"));
    EXPECT_TRUE(help.endsWith(u"?7:总共的相册数(选中的+未选中的)\n"
                              u"?9:相册在列表中的序号(格式为：0001,0002,0003...)"));
    // Fifteen line breaks make sixteen lines. The checks above look at pieces only, so this count
    // catches a line added or lost between them.
    EXPECT_EQ(help.count(u'\n'), 15);
}
