/*
 * Checks how the albums in the grid are searched, filtered and written out as CSV. The cell
 * escaping is tested alone on plain rows; the other tests list a five-album blog in the real
 * window and work the find and filter windows through their fields and buttons. Results are read
 * back from the grid's selection and model, the count in the group label and the recorded
 * messages. The find window stays open beside the grid, but the filter window holds its caller
 * until it closes, so its input is queued beforehand.
 */
#include "appwindowtest.h"

#include "controlids.h"
#include "csvexport.h"
#include "dlgfind.h"
#include "mygridctrl.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>

namespace {

// A comma ends each cell, the last one too. A comma inside a cell is set in apostrophes, so a,b
// becomes a','b, and double quotes are doubled. The cell's own apostrophes are dropped while those
// put round a comma stay: two apostrophes and a comma come out as ','.
TEST(CsvLinesTest, EscapesEveryCellAndWritesGbkLines) {
    struct Case {
        QStringList row;
        QByteArray line;
    };
    const Case cases[] = {
        {{"0001", "a,b", ""}, "0001,a','b,,\r\n"},
        {{"say \"hi\""}, "say \"\"hi\"\",\r\n"},
        {{"it's", "'',"}, "its,',',\r\n"},
        {{"晚霞"}, "\xcd\xed\xcf\xbc,\r\n"},
        {{"한"}, "?,\r\n"}, // GBK has no Hangul
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvLines({c.row}), c.line) << c.row.join(u'|').toStdString();
    EXPECT_EQ(CsvLines({}), QByteArray());
    EXPECT_EQ(CsvLines({{"a"}, {"b"}}), QByteArray("a,\r\nb,\r\n"));
}

class FindExportTest : public AppWindowTest {
  protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        // The names carry the cases: Alpha and ALPHA differ only in letter case, a+(b) would mean
        // something else as a regular expression, and the last one needs CSV escaping.
        Serve(MakeBlog({"Alpha", "a+(b)", "beta", "ALPHA", "x, it's"}));
        StartApp();
        ListBlog();
    }

    CDlgFind* ShowFind() {
        dlg->OnFindLink();
        return dlg->findChild<CDlgFind*>();
    }
    // Types the keyword into the find window and presses "下一个" or "上一个".
    void Find(CDlgFind* find, const QString& keyword, bool forward) {
        // Controls are found by object name, which is their numeric id as text.
        find->findChild<QLineEdit*>(QString::number(CDlgFind::IDC_KEYWORD))->setText(keyword);
        find->findChild<QPushButton*>(
                QString::number(forward ? CDlgFind::IDC_NEXT : CDlgFind::IDC_PREVIOUS))
            ->click();
    }
    // Gives the row when exactly one is selected, otherwise a negative number that tells how many
    // were: -1 for none, -3 for two. It can never equal an expected row by accident.
    int SelectedRow() const {
        const QModelIndexList rows = dlg->grid()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -int(rows.size()) - 1;
    }
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < dlg->grid()->model()->rowCount(); ++row)
            names.append(dlg->grid()->model()->index(row, 1).data().toString());
        return names;
    }
};

TEST_F(FindExportTest, FindStepsThroughMatchesAndWrapsAround) {
    CDlgFind* find = ShowFind();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    struct Step {
        QString keyword;
        bool forward;
        int row; // the selected row after the step
    };
    // Nothing selected: forwards wraps to the first row, backwards starts from the last.
    const Step steps[] = {
        {"alpha", true, 0}, {"alpha", true, 3}, {"alpha", true, 0},   {"alpha", false, 3},
        {"A+(", true, 1},   {"0003", true, 2},  {"nothing", true, 2}, {"beta", false, 2},
    };
    // The steps share one selection, so their order matters. From row 3 "alpha" wraps to 0, and
    // backwards from 0 it wraps to 3. "A+(" is taken literally, "0003" matches the number column
    // of row 2, a miss leaves the selection alone, and "beta" searched backwards comes round to
    // the row it started from.
    for (const Step& step : steps) {
        Find(find, step.keyword, step.forward);
        EXPECT_EQ(SelectedRow(), step.row) << step.keyword.toStdString() << step.forward;
    }

    find->findChild<QCheckBox*>(QString::number(CDlgFind::IDC_MATCHCASE))->setChecked(true);
    Find(find, "alpha", true);
    EXPECT_EQ(SelectedRow(), 2); // unchanged: no row holds the lower-case word
    Find(find, "ALPHA", true);
    EXPECT_EQ(SelectedRow(), 3);

    // Match case is still on, so both conditions hold from here: "ALP" is only part of ALPHA and
    // moves nothing, and "Alpha" passes over row 3 and wraps to row 0.
    find->findChild<QCheckBox*>(QString::number(CDlgFind::IDC_WHOLETEXT))->setChecked(true);
    Find(find, "ALP", true);
    EXPECT_EQ(SelectedRow(), 3);
    Find(find, "Alpha", true);
    EXPECT_EQ(SelectedRow(), 0);

    EXPECT_TRUE(messages.isEmpty());
    // Blanks alone count as no keyword: the user is told and the selection stays.
    Find(find, "  ", true);
    EXPECT_EQ(messages, QStringList{"关键字不能为空"});
    EXPECT_EQ(SelectedRow(), 0);

    find->findChild<QPushButton*>(QString::number(CDlgFind::IDC_CLOSE))->click();
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(ShowFind(), find); // the one window is kept
}

TEST_F(FindExportTest, TheFindLinkShowsTheWindowAndThumbnailModeHidesIt) {
    Click(IDC_FINDLINK);
    auto* find = dlg->findChild<CDlgFind*>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    Click(IDC_THUMBMODE);
    EXPECT_FALSE(find->isVisible());
    // The rebuild must end before the fixture takes the window down.
    ASSERT_TRUE(WaitFor([&] { return dlg->state().modeSwitchState == MODESWITCH_IDLE; }));
}

TEST_F(FindExportTest, FindInAnEmptyGridSelectsNothing) {
    dlg->ResetGrid();
    CDlgFind* find = ShowFind();
    Find(find, "alpha", true);
    // Both directions are tried, since each has its own wrap-around that must cope with zero rows.
    Find(find, "alpha", false);
    EXPECT_TRUE(dlg->grid()->selectionModel()->selectedRows().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FindExportTest, FilterKeepsTheAlbumsWhoseNameHoldsTheKeyword) {
    const auto filter = [&](const QString& keyword, bool accept) {
        // OnFilterLink returns only after its window is closed, so the typing and the click are
        // queued first and run from that window's event loop. Taking the last CDlgFind avoids
        // picking up one made earlier.
        QTimer::singleShot(0, [&, keyword, accept] {
            auto* box = dlg->findChildren<CDlgFind*>().back();
            box->findChild<QLineEdit*>(QString::number(CDlgFind::IDC_KEYWORD))->setText(keyword);
            box->findChild<QPushButton*>(
                   QString::number(accept ? CDlgFind::IDC_NEXT : CDlgFind::IDC_CLOSE))
                ->click();
        });
        dlg->OnFilterLink();
    };
    // The blanks round the keyword are trimmed; "lph" is in Alpha but not in ALPHA.
    filter(" lph ", true);
    EXPECT_EQ(Names(), QStringList{"Alpha"}); // letter case counts
    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表(共5个，筛选后1个)"));
    // Closing the window without accepting leaves the earlier filter in force, whatever was typed.
    filter("beta", false);
    EXPECT_EQ(Names(), QStringList{"Alpha"});
    // An empty filter shows every album again.
    filter("", true);
    EXPECT_EQ(Names().size(), 5);
    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表(共5个)"));
}

// The fields below the keyword filter by what the listing gives; one it does not give is told
// in the window, which stays open, instead of hiding every album.
TEST_F(FindExportTest, FilterFieldsTakeWhatTheListingGivesAndNameWhatItLacks) {
    QString complaint;
    QTimer::singleShot(0, [&] {
        auto* box = dlg->findChildren<CDlgFind*>().back();
        const auto edit = [box](int id) {
            return box->findChild<QLineEdit*>(QString::number(id));
        };
        const auto press = [box](int id) {
            box->findChild<QPushButton*>(QString::number(id))->click();
        };
        edit(FilterFields::IDC_TAGS)->setText(QStringLiteral("猫，狗"));
        // This press must not close the window: the complaint is read from it and the fields are
        // used again. The tags are cleared afterwards, or the second press would be turned down as
        // well.
        press(CDlgFind::IDC_NEXT);
        complaint = box->findChild<QLabel*>(QStringLiteral("complaint"))->text();
        edit(FilterFields::IDC_TAGS)->clear();
        edit(FilterFields::IDC_SINCE)->setText(QStringLiteral("2023-11-16"));
        // The listing does give dates, so this press is accepted, closes the window and lets
        // OnFilterLink return. None of the five albums passes the date.
        press(CDlgFind::IDC_NEXT);
    });
    dlg->OnFilterLink();
    EXPECT_EQ(complaint, QStringLiteral("列表没有给出筛选需要的标签，不能按它筛选。"));
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_EQ(Text(IDC_ALBUMGROUP), QStringLiteral("相册列表(共5个，筛选后0个)"));
    // Download takes what is shown: nothing.
    EXPECT_TRUE(dlg->grid()->SelectedAlbums(5).empty());
}

TEST_F(FindExportTest, ExportWritesEveryRowEscapedInGbk) {
    const QString path = workFolder + "albums.csv";
    ASSERT_TRUE(dlg->grid()->WriteCsv(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray unknown = QByteArray("\xce\xb4\xd6\xaa"); // 未知
    QByteArray expected;
    // The last name is written here as it must look after escaping: x, it's becomes x',' its.
    const char* const names[] = {"Alpha", "a+(b)", "beta", "ALPHA", "x',' its"};
    // Six cells a row: number, name, count and three empty ones, hence four commas after the
    // count. The first line is 0001,Alpha,未知,,,, and the count is unknown because nothing was
    // downloaded.
    for (int i = 0; i < 5; ++i)
        expected += QByteArray("000") + char('1' + i) + ',' + names[i] + ',' + unknown + ",,,,\r\n";
    // Kept in a variable because a second readAll would find the file at its end and print nothing
    // on failure.
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, expected) << written.toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FindExportTest, ExportToAFileThatCannotBeCreatedSaysSo) {
    // The folder "missing" does not exist, so the file cannot be created in it.
    const QString path = workFolder + "missing/albums.csv";
    EXPECT_FALSE(dlg->grid()->WriteCsv(path));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(path));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
