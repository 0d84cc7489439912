/*
 * Checks how an offered picture becomes a download job: its file name, its album's folder, the
 * stop at an already recorded picture and the file of original names. The fixture holds an
 * AppState and a recording window; a test changes the settings through params(), calls offer once
 * per picture and reads the results from state.run. The first offer of an album decides the
 * folder, so settings and records must be in place before it, and startAlbum must run before
 * another album begins. Names already given outlast startAlbum, which is what the tests for shared
 * folders rely on.
 */
#include "download/picturejob.h"

#include "download/lofteralbum.h"
#include "download/pathfit.h"
#include "download/recordfiles.h"
#include "state/appstate.h"
#include "support/qstringprinter.h"
#include "support/recordingwindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <utility>
#include <vector>

namespace {

// Name of the third album, the one offer uses by default; it appears in folder names, in names
// built with ?1 and as the name of the original-name file.
const QString trip = QStringLiteral("旅行");

class PictureJobTest : public testing::Test {
  protected:
    // Builds three albums, so trip has index 2 and list number 3. Its author and publish time, and
    // the blog folder, are what the ?4, ?5 and ?8 escapes are checked against.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saveFolder = dir.path() + "/";
        state.listed.siteIndex = SITE_LOFTER;
        state.listed.blogFolder = QStringLiteral("myblog/");
        for (const char* name : {"春天", "夏天"})
            addAlbum(QString::fromUtf8(name));
        ST_PERLISTRECORD third;
        third.name = trip;
        third.author = QStringLiteral("画师");
        third.publishTime = 1706715000000; // 2024-01-31 23:30 in China, the 31st still

        AddAlbum(state.listed.albumList, third);
        // Differs from the three albums in the list on purpose of the escapes test: there ?6 must
        // give 6 and ?7 must give 3, so a mix-up of the two counts would show.
        state.listed.albumList.selectedCount = 6;
        startAlbum();
    }

    // What the driver does before each album.
    void startAlbum() {
        // The folder goes back to the save folder because the first offer of an album extends it,
        // and the state goes back to running because a recorded picture leaves it at
        // DOWN_ALBUMDONE. The names given so far, in state.run.givenNames, are not cleared here.
        state.run.picJobs.clear();
        state.run.picJobs.folder = saveFolder;
        state.run.downState = DOWN_RUNNING;
    }

    int addAlbum(const QString& name) {
        ST_PERLISTRECORD album;
        album.name = name;
        // AddAlbum returns the new length of the list, so the album just added has that value less
        // one as its index: the fourth album gets 3.
        return int(AddAlbum(state.listed.albumList, album)) - 1;
    }

    // Returns a reference into the state, so that an assignment through it takes effect at the
    // next offer.
    ST_SAVEPARAM& params() { return state.softData.saveParams[SITE_LOFTER]; }

    void offer(const QString& url, const QString& description = {}, int album = 2) {
        AddPictureJob(state, window, params(), url, description, QStringLiteral("Referer: x"),
                      album);
    }

    QTemporaryDir dir;
    // Ends in "/", because folder and file names are simply appended to it.
    QString saveFolder;
    AppState state;
    RecordingWindow window;
};

// --- file names ---------------------------------------------------------------------------

struct NamingCase {
    const char* label = "";
    // What the name is built from: 0 takes the description, 1 the picture's number in the album, 2
    // the last part of the address.
    uint8_t nameBase = 1;
    QString prefix{};
    QString suffix{};
    QString replaceFrom{};
    QString replaceTo{};
    std::vector<std::pair<QString, QString>> offers{}; // address, description
    QStringList expected{};
};

void PrintTo(const NamingCase& c, std::ostream* out) {
    *out << c.label;
}

class PictureNamingTest : public PictureJobTest, public testing::WithParamInterface<NamingCase> {};

// Beside the exact names, the loop at the end checks that none leaves the album's folder:
// cleanPath resolves any ".." in the joined path, and the parent of the result must still be that
// folder.
TEST_P(PictureNamingTest, namesEachPictureInsideTheAlbumFolder) {
    const NamingCase& c = GetParam();
    params().nameBase = c.nameBase;
    SetFieldText(params().filePrefix, c.prefix);
    SetFieldText(params().fileSuffix, c.suffix);
    SetFieldText(params().replaceFrom, c.replaceFrom);
    SetFieldText(params().replaceTo, c.replaceTo);
    for (const auto& [url, description] : c.offers)
        offer(url, description);

    EXPECT_EQ(state.run.picJobs.fileNames, c.expected);
    EXPECT_EQ(state.run.picJobs.folder, saveFolder + trip + "/");
    for (const QString& name : state.run.picJobs.fileNames) {
        const QString path = QDir::cleanPath(state.run.picJobs.folder + name);
        EXPECT_EQ(QFileInfo(path).absolutePath() + "/", state.run.picJobs.folder)
            << name.toStdString();
    }
}

// For cases that number their pictures: with nameBase 1 neither the address's own name nor a
// description shows in the result.
const std::pair<QString, QString> plain{"http://h/p.jpg", ""};

// Some results traced: "c.jpg?w=500" loses its "?", and as "jpgw=500" is no picture extension,
// ".jpg" is added. The second x.gif becomes "x.gif(1).gif", and X.GIF counts on to (2) because
// case is ignored. An empty description falls back to the album's name, and leading dots become
// "。". Replacing x by "/" turns "..x..xetc" into "../../etc", of which only "etc" is left, so
// names have to be cleaned after the replacement as well as before.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureNamingTest,
    testing::Values(NamingCase{.label = "sequenceInOfferingOrder",
                               .offers = {plain, plain, plain},
                               .expected = {"1.jpg", "2.jpg", "3.jpg"}},
                    NamingCase{.label = "albumNameEscape",
                               .prefix = "?1_",
                               .offers = {plain, plain},
                               .expected = {"旅行_1.jpg", "旅行_2.jpg"}},
                    NamingCase{.label = "paddedListNumberEscape",
                               .prefix = "?9-",
                               .offers = {plain},
                               .expected = {"0003-1.jpg"}},
                    NamingCase{.label = "everyNumberEscapeInOrder",
                               .prefix = "?2_?3_?4_?5_?6_?7_",
                               .suffix = "_?8?0",
                               .offers = {plain, plain},
                               .expected = {"1_3_画师_2024-01-31_6_3_1_myblog0.jpg",
                                            "2_3_画师_2024-01-31_6_3_2_myblog0.jpg"}},
                    NamingCase{.label = "queryIsNoExtension",
                               .nameBase = 2,
                               .offers = {{"http://h/a/b/c.jpg?w=500", ""}},
                               .expected = {"c.jpgw=500.jpg"}},
                    NamingCase{.label = "duplicatesNumberedAfterTheWholeName",
                               .nameBase = 2,
                               .offers = {{"http://h/x.gif", ""},
                                          {"http://h/x.gif", ""},
                                          {"http://i/X.GIF", ""}},
                               .expected = {"x.gif", "x.gif(1).gif", "X.GIF(2).GIF"}},
                    NamingCase{.label = "descriptionsCleanedTwice",
                               .nameBase = 0,
                               .offers = {{"u", "晚霞 / 海边?"}, {"u", ""}, {"u", "..."}},
                               .expected = {"晚霞 海边.jpg", "旅行.jpg", "。。。.jpg"}},
                    NamingCase{.label = "replacementList",
                               .nameBase = 0,
                               .replaceFrom = "a|b",
                               .replaceTo = "1|2",
                               .offers = {{"u", "abcab"}},
                               .expected = {"12c12.jpg"}},
                    NamingCase{.label = "replacementCannotMakeAPath",
                               .nameBase = 0,
                               .replaceFrom = "x",
                               .replaceTo = "/",
                               .offers = {{"u", "..x..xetc"}},
                               .expected = {"etc.jpg"}},
                    NamingCase{.label = "descriptionsThatWouldEscape",
                               .nameBase = 0,
                               .offers = {{"u", "../x"},
                                          {"u", "/etc/x"},
                                          {"u", "..\\..\\y.png"},
                                          {"u", QString("..") + QChar(0)},
                                          {"u", ".."}},
                               .expected = {"x.jpg", "etcx.jpg", "y.png", "旅行.jpg", "。。.jpg"}},
                    NamingCase{.label = "prefixThatWouldEscape",
                               .prefix = "../../",
                               .offers = {plain},
                               .expected = {"1.jpg"}},
                    NamingCase{.label = "controlCharactersFromEverySource",
                               .nameBase = 0,
                               .prefix = "\u001b[1m",
                               .suffix = "\u009b",
                               .replaceFrom = "x",
                               .replaceTo = "\u007f",
                               .offers = {{"u", "晚\u0001霞x\u0085"}},
                               .expected = {"[1m晚霞.jpg"}}),
    [](const testing::TestParamInfo<NamingCase>& info) { return info.param.label; });

TEST_F(PictureJobTest, addressNamesKeepTheirCaseOrFallBack) {
    params().nameBase = 2;
    // An address ending in "/" has no last part, so the picture is named by the current time. The
    // clock is read before and after the offers because a second may pass between them.
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
    for (const char* url :
         {"http://h/photos/cat.PNG", "http://h/photos/cat", "http://h/photos/", "noslash.png", ""})
        offer(url);
    const QString after = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");

    const QStringList& names = state.run.picJobs.fileNames;
    // An assertion rather than an expectation, since the lines below index up to names[4].
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(names[0], "cat.PNG");
    EXPECT_EQ(names[1], "cat.jpg");
    // Takes off ".jpg", four characters, to leave the fourteen digits of the time.
    const QString stamp = names[2].chopped(4);
    EXPECT_TRUE(stamp == before || stamp == after) << names[2].toStdString();
    EXPECT_TRUE(names[2].endsWith(".jpg"));
    // No "/" at a place above 0: the picture's number.
    EXPECT_EQ(names[3], "4.jpg");
    EXPECT_EQ(names[4], "5.jpg");
}

TEST_F(PictureJobTest, videosKeepTheirOwnExtension) {
    // With numbers as names, the address still supplies the extension: the query is left out and
    // MP4 becomes lower case, giving "1.mp4". With address names, "clip.MP4sign=1" has no known
    // extension at its end, so ".mp4" is added. "a.mp4x" is no video and gets ".jpg".
    for (const uint8_t base : {1, 2}) {
        SCOPED_TRACE(base);
        startAlbum();
        // startAlbum leaves the given names alone, so they are emptied here to let each pass start
        // like a new run.
        state.run.givenNames = {};
        params().nameBase = base;
        for (const char* url : {"http://v/clip.MP4?sign=1", "http://v/clip.mp4", "http://v/a.mp4x"})
            offer(url);
        const QStringList expected =
            base == 1 ? QStringList{"1.mp4", "2.mp4", "3.jpg"}
                      : QStringList{"clip.MP4sign=1.mp4", "clip.mp4", "a.mp4x.jpg"};
        EXPECT_EQ(state.run.picJobs.fileNames, expected);
    }
}

TEST_F(PictureJobTest, jobListKeepsAddressNameAndHeaderInStep) {
    // Two addresses joined by a line break are still one offer: they stay together in one entry of
    // urls, with one header beside it.
    offer("http://h/a.jpg\r\nhttp://h/b.jpg");
    offer("http://h/c.jpg");

    EXPECT_EQ(state.run.picJobs.urls,
              QStringList({"http://h/a.jpg\r\nhttp://h/b.jpg", "http://h/c.jpg"}));
    EXPECT_EQ(state.run.picJobs.headerTexts, QStringList({"Referer: x", "Referer: x"}));
    // The window is told the running count after each picture, 1 and then 2, not the number just
    // added.
    EXPECT_EQ(window.picturesFoundCounts(), QList<int>({1, 2}));
    EXPECT_EQ(state.run.downState.load(), DOWN_RUNNING);
}

// --- album folders ------------------------------------------------------------------------

struct FolderCase {
    const char* label;
    // Mode 0 makes a folder named after the album; mode 1 makes none, unless the prefix or suffix
    // supplies a name.
    uint8_t mode;
    QString prefix;
    QString suffix;
    QString expected; // below the save folder
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.label;
}

class AlbumFolderTest : public PictureJobTest, public testing::WithParamInterface<FolderCase> {};

// Two pictures are offered because the first one extends picJobs.folder; if the second did so
// again, the album's folder would be nested in itself and the comparison would fail.
TEST_P(AlbumFolderTest, decidesTheFolderOnTheFirstPictureAndCreatesIt) {
    const FolderCase& c = GetParam();
    params().albumFolderMode = c.mode;
    SetFieldText(params().albumPrefix, c.prefix);
    SetFieldText(params().albumSuffix, c.suffix);
    offer("http://h/1.jpg");
    offer("http://h/2.jpg");

    EXPECT_EQ(state.run.picJobs.folder, saveFolder + c.expected);
    EXPECT_TRUE(QFileInfo(state.run.picJobs.folder).isDir());
}

// In folderEscapes, "?9 " gives "0003 " and " ?3?1" gives " 3旅行", so the whole is "0003 旅行 3旅行/".
// A "../" before or "/.." after the album's name disappears, while a name of dots alone is kept as
// "。。", which the file system does not read as the parent folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumFolderTest,
    testing::Values(FolderCase{"albumName", 0, "", "", "旅行/"},
                    // "?2" is no folder escape: its "?" goes, its digit stays.
                    FolderCase{"pictureNumberNotReplaced", 0, "?2_", "", "2_旅行/"},
                    FolderCase{"folderEscapes", 0, "?9 ", " ?3?1", "0003 旅行 3旅行/"},
                    FolderCase{"authorAndDate", 0, "?4 ?5 ", "", "画师 2024-01-31 旅行/"},
                    FolderCase{"noAlbumFolder", 1, "", "", ""},
                    FolderCase{"noAlbumFolderWithPrefix", 1, "x?1", "", "x旅行/"},
                    FolderCase{"prefixThatWouldEscape", 0, "../", "/..", "旅行/"},
                    FolderCase{"onlyDots", 1, "..", "", "。。/"},
                    FolderCase{"controlCharacters", 0, "\u001b[1m", "\u0007\u009f", "[1m旅行/"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.label; });

// --- lengths ------------------------------------------------------------------------------

// A save folder of exactly the given length, "/" included, in names short enough to be made.
// It is ASCII: its bytes are its characters.
QString FolderOfLength(const QString& base, qsizetype length) {
    QString folder = base;
    // Adds 201 characters at a time until the rest fits one name; the last folder then takes what
    // is left less its "/". From a base of 20 to a length of 300: one step makes 221, then 78
    // letters and "/" make 300. The length must exceed the base by at least two, or the last
    // folder would have no letters.
    while (length - folder.size() > NAME_MAX_BYTES)
        folder += QString(200, u'f') + "/";
    folder += QString(length - folder.size() - 1, u'f') + "/";
    QDir().mkpath(folder);
    return folder;
}

TEST_F(PictureJobTest, longFolderCutsNamesBeforeTheExtensionIsFound) {
    params().nameBase = 2;
    params().albumFolderMode = 1;
    // A folder of 240 characters leaves 250 - 240 = 10 for the name, so "abcdefghijkl.png" is cut
    // to "abcdefghij". The cut takes ".png" with it, and ".jpg" is added as for a name without an
    // extension.
    saveFolder = FolderOfLength(saveFolder, 240);
    // Needed again after saveFolder changes, as SetUp has already handed the old folder to the
    // run.
    startAlbum();
    offer("http://h/abcdefghijkl.png");
    EXPECT_EQ(state.run.picJobs.fileNames, QStringList({"abcdefghij.jpg"}));
}

struct LongFolderCase {
    const char* label;
    qsizetype folderLength;
    QStringList descriptions;
    QStringList expected;
    // Whether the system is expected to create a file under the resulting name.
    bool savable;
};

void PrintTo(const LongFolderCase& c, std::ostream* out) {
    *out << c.label;
}

class LongFolderTest : public PictureJobTest, public testing::WithParamInterface<LongFolderCase> {};

// Opens each name for writing in a folder that really has the given length, so the system itself
// confirms the limits and not only the comparison of strings.
TEST_P(LongFolderTest, namesKeepStemAndNumberWithinTheSystemsLimits) {
    const LongFolderCase& c = GetParam();
    params().nameBase = 0;
    params().albumFolderMode = 1;
    saveFolder = FolderOfLength(saveFolder, c.folderLength);
    ASSERT_EQ(saveFolder.size(), c.folderLength);
    startAlbum();
    for (const QString& description : c.descriptions)
        offer("u", description);

    EXPECT_EQ(state.run.picJobs.fileNames, c.expected);
    for (const QString& name : state.run.picJobs.fileNames) {
        QFile file(saveFolder + name);
        EXPECT_EQ(file.open(QIODevice::WriteOnly), c.savable) << name.toStdString();
    }
}

const QStringList descriptionsWithARepeat{"图片1", "图片2", "图片1"};
const QStringList numberedDescriptions{"图片1.jpg", "图片2.jpg", "图片1(1).jpg"};

// At 250 and 300 characters the rule of 250 would leave nothing of a stem, so stems stay whole
// there. The third case leaves 12 bytes: eight letters and ".jpg", or five letters, "(1)" and
// ".jpg". The last leaves 5 bytes, of which ".jpg" takes four; the one left cannot hold a Chinese
// character of three, so the name stays whole and opening it fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongFolderTest,
    testing::Values(LongFolderCase{"atTheCharacterRule", 250, descriptionsWithARepeat,
                                   numberedDescriptions, true},
                    LongFolderCase{"overTheCharacterRule", 300, descriptionsWithARepeat,
                                   numberedDescriptions, true},
                    // Path and terminating NUL take the system's 4096 bytes exactly.
                    LongFolderCase{"pathLimitCutsStemsAndKeepsNumbers",
                                   PATH_MAX_BYTES - 1 - 12,
                                   {QString(300, u'x'), QString(300, u'x')},
                                   {"xxxxxxxx.jpg", "xxxxx(1).jpg"},
                                   true},
                    LongFolderCase{"noRoomForACharacterLeavesTheNameToFail",
                                   PATH_MAX_BYTES - 1 - 5,
                                   {"图片1"},
                                   {"图片1.jpg"},
                                   false}),
    [](const testing::TestParamInfo<LongFolderCase>& info) { return info.param.label; });

TEST_F(PictureJobTest, longDescriptionIsCutToTheFolderLimit) {
    params().nameBase = 0;
    offer("u", QString(300, u'x'));
    // The 250 characters cover folder and stem, and the extension comes on top: a folder of 30
    // characters would keep 220 letters. The temporary folder's length varies, hence the
    // calculation.
    const qsizetype keep = 250 - state.run.picJobs.folder.size();
    EXPECT_EQ(state.run.picJobs.fileNames, QStringList({QString(keep, u'x') + ".jpg"}));
}

TEST_F(PictureJobTest, longChineseNamesFitTheFileSystemAndStayApart) {
    params().nameBase = 0;
    params().options = OPT_ORIGNAMEFILE;
    const QString chinese = QStringLiteral("长");
    const int album = addAlbum(chinese.repeated(100));
    // Differs from the other description only in its 91st character, which lies beyond the cut, so
    // all three pictures end up with the same stem and need numbers.
    const QString differentLate = chinese.repeated(90) + "短" + chinese.repeated(9);
    offer("u", chinese.repeated(100), album);
    offer("u", chinese.repeated(100), album);
    offer("u", differentLate, album);

    // At three bytes a character, 85 characters fill the 255 bytes of a name exactly. With ".jpg",
    // 83 characters make 253 bytes; with "(1).jpg" they would make 256, so one more has to go.
    EXPECT_EQ(state.run.picJobs.folder, saveFolder + chinese.repeated(85) + "/");
    EXPECT_EQ(state.run.picJobs.fileNames,
              QStringList({chinese.repeated(83) + ".jpg", chinese.repeated(82) + "(1).jpg",
                           chinese.repeated(82) + "(2).jpg"}));
    for (const QString& name : state.run.picJobs.fileNames) {
        QFile file(state.run.picJobs.folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    // The file of original names takes its name from the album, whose 100 characters have to be
    // cut as well: 83 and ".txt" are 253 bytes.
    EXPECT_TRUE(QFile::exists(state.run.picJobs.folder + chinese.repeated(83) + ".txt"));
}

// --- albums sharing a folder -------------------------------------------------------------

struct SharedFolderCase {
    const char* label;
    uint8_t nameBase;
    uint8_t folderMode;
    QString folderPrefix;
    // Offered before the second album and never compared themselves; they only use up names.
    QStringList firstAlbum; // addresses
    QStringList secondAlbum;
    QStringList expected; // the second album's names
};

void PrintTo(const SharedFolderCase& c, std::ostream* out) {
    *out << c.label;
}

class SharedFolderTest : public PictureJobTest,
                         public testing::WithParamInterface<SharedFolderCase> {};

TEST_P(SharedFolderTest, albumsInOneFolderNeverGiveANameTwice) {
    const SharedFolderCase& c = GetParam();
    params().nameBase = c.nameBase;
    params().albumFolderMode = c.folderMode;
    SetFieldText(params().albumPrefix, c.folderPrefix);
    for (const QString& url : c.firstAlbum)
        offer(url, {}, 0);
    // Empties the job list, so only the second album's names are compared below. Their numbers
    // must therefore come from the names remembered across albums, not from the list.
    startAlbum();
    for (const QString& url : c.secondAlbum)
        offer(url, {}, 1);
    EXPECT_EQ(state.run.picJobs.fileNames, c.expected);
}

// Each name has its own count: 1.jpg and 2.jpg were both given once, so both return with (1).
// x.gif and X.GIF count as one name given twice, so x.Gif gets (2). A folder per album, by mode 0
// or through the prefix "?1", lets the names start again at 1.jpg.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedFolderTest,
    testing::Values(
        SharedFolderCase{
            "noAlbumFolder", 1, 1, "", {"u", "u", "u"}, {"u", "u"}, {"1(1).jpg", "2(1).jpg"}},
        // Only A to Z fold: as the job list always compared its names.
        SharedFolderCase{"counterGoesOnAndOnlyAsciiLettersFold",
                         2,
                         1,
                         "",
                         {"h/x.gif", "h/X.GIF", "h/Ä.jpg", "h/ｂ.jpg"},
                         {"h/x.Gif", "h/ä.jpg", "h/Ｂ.jpg", "h/b.jpg"},
                         {"x.Gif(2).Gif", "ä.jpg", "Ｂ.jpg", "b.jpg"}},
        SharedFolderCase{"ownAlbumFolders", 1, 0, "", {"u", "u"}, {"u", "u"}, {"1.jpg", "2.jpg"}},
        SharedFolderCase{"noAlbumFolderButAPrefixByAlbum",
                         1,
                         1,
                         "?1",
                         {"u", "u"},
                         {"u", "u"},
                         {"1.jpg", "2.jpg"}}),
    [](const testing::TestParamInfo<SharedFolderCase>& info) { return info.param.label; });

// --- skip mode and original pictures ------------------------------------------------------

class SkipTest : public PictureJobTest {
  protected:
    void SetUp() override {
        // Has to come first: it sets saveFolder, and it fills the list from which album 2 is
        // taken.
        PictureJobTest::SetUp();
        params().nameBase = 2;
        params().options = OPT_SKIPDOWNLOADED;
        // Made by hand, since a record is written before the first offer would create the folder.
        QDir().mkpath(saveFolder + trip);
    }
    // Writes into the folder that album 2 is given under the default settings; in another folder
    // the offers would not find the record.
    void record(const QString& url) { WriteDownloadRecord(url, saveFolder + trip + "/"); }
    // As a source offers its pictures, normalised by the run's options.
    void offerFromSource(const QString& url) {
        // Goes through OfferLofterPictures and not straight to AddPictureJob, because the query of
        // an address such as "1.jpg?w=500" is removed on that way when original pictures are
        // wanted.
        OfferLofterPictures(state, window, params(), 2, {url});
    }
};

TEST_F(SkipTest, stopsTheAlbumAtTheRecordedPicture) {
    record("http://h/X.jpg");
    for (const char* url : {"http://h/A.jpg", "http://h/B.jpg", "http://h/X.jpg"})
        offer(url);
    // The recorded picture itself is not added; it ends the album and is remembered in
    // recordedUrl.
    EXPECT_EQ(state.run.picJobs.urls, QStringList({"http://h/A.jpg", "http://h/B.jpg"}));
    EXPECT_EQ(state.run.downState.load(), DOWN_ALBUMDONE);
    EXPECT_EQ(state.run.recordedUrl, "http://h/X.jpg");
}

TEST_F(SkipTest, comparesExactlyAndOnlyWithTheOptionSet) {
    record("http://h/X.jpg");
    // Differs from the record only in the case of one letter, which is enough to make it another
    // picture.
    offer("http://h/x.jpg");
    EXPECT_EQ(state.run.downState.load(), DOWN_RUNNING);

    // With the option off, even the exact recorded address is taken as a job.
    params().options = 0;
    offer("http://h/X.jpg");
    EXPECT_EQ(state.run.picJobs.count(), 2);
    EXPECT_EQ(state.run.downState.load(), DOWN_RUNNING);
}

TEST_F(SkipTest, refusedFirstPictureStillDecidesTheFolder) {
    // The record can only be looked up once the album's folder is known, so the folder is decided
    // even when the very first picture is refused and no job is added.
    record("http://h/X.jpg");
    offer("http://h/X.jpg");
    EXPECT_EQ(state.run.picJobs.count(), 0);
    EXPECT_EQ(state.run.picJobs.folder, saveFolder + trip + "/");
    EXPECT_EQ(state.run.downState.load(), DOWN_ALBUMDONE);
}

TEST_F(SkipTest, stopRequestedByTheWindowIsKept) {
    record("http://h/X.jpg");
    // DOWN_ABORT is already set when the recorded picture arrives. If DOWN_ALBUMDONE replaced it,
    // the user's stop would be lost and look like the normal end of one album.
    state.run.downState = DOWN_ABORT;
    offer("http://h/X.jpg");
    EXPECT_EQ(state.run.downState.load(), DOWN_ABORT);
}

TEST_F(SkipTest, withoutRecordNothingIsSkippedNotEvenAnEmptyAddress) {
    // Without a record there is no address to compare with. An empty one must not count as equal
    // to an empty offered address, or this picture would end the album.
    offer("");
    offer("http://h/A.jpg");
    EXPECT_EQ(state.run.picJobs.count(), 2);
    EXPECT_EQ(state.run.downState.load(), DOWN_RUNNING);
    EXPECT_TRUE(state.run.recordedUrl.isEmpty());
}

TEST_F(SkipTest, secondRunWithOriginalPicturesStopsAtTheFirstRunsFirstPicture) {
    params().options = OPT_SKIPDOWNLOADED | OPT_ORIGINALPIC;
    offerFromSource("http://h/1.jpg?w=500");
    offerFromSource("http://h/2.jpg?w=500");
    WriteDownloadRecord(state.run.picJobs.urls[0], state.run.picJobs.folder);

    startAlbum();
    offerFromSource("http://h/0.jpg?w=500");
    offerFromSource("http://h/1.jpg?w=640");
    EXPECT_EQ(state.run.picJobs.urls, QStringList({"http://h/0.jpg"}));
    EXPECT_EQ(state.run.downState.load(), DOWN_ALBUMDONE);
}

TEST_F(SkipTest, recordOfARunWithoutOriginalPicturesIsStillRecognised) {
    params().options = OPT_SKIPDOWNLOADED | OPT_ORIGINALPIC;
    record("http://h/1.jpg?w=500");
    offerFromSource("http://h/0.jpg?w=500");
    offerFromSource("http://h/1.jpg?w=500");
    EXPECT_EQ(state.run.picJobs.urls, QStringList({"http://h/0.jpg"}));
    EXPECT_EQ(state.run.downState.load(), DOWN_ALBUMDONE);
}

// --- original-name file -------------------------------------------------------------------

QByteArray Utf16Le(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        // Low byte first: 图, U+56FE, becomes FE 56. A character outside the basic plane is two
        // QChars and so gives four bytes.
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // The text for a missing file keeps it apart from an empty one, so a comparison cannot pass by
    // accident.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(PictureJobTest, originalNameFileHoldsOneLinePerAddedPicture) {
    params().options = OPT_ORIGNAMEFILE | OPT_SKIPDOWNLOADED;
    QDir().mkpath(saveFolder + trip);
    // The third picture is recorded and gets no job, so it must not get a line either.
    WriteDownloadRecord("http://h/3.jpg", saveFolder + trip + "/");
    offer("http://h/1.jpg", "图片1");
    offer("http://h/2.jpg", "a/b?");
    offer("http://h/3.jpg", "图片3");

    const QString path = saveFolder + trip + "/" + trip + ".txt";
    // The file starts with the UTF-16 byte order mark FF FE and ends each line with CRLF. It holds
    // the description as given: "a/b?" keeps the characters that a file name has to lose.
    EXPECT_EQ(ReadAll(path), "\xFF\xFE" + Utf16Le("图片1\r\na/b?\r\n"));

    // A new run over the album starts the file afresh.
    startAlbum();
    // This address is not the recorded one, so the picture is taken and its line replaces the two
    // earlier ones.
    offer("http://h/9.jpg", "新");
    EXPECT_EQ(ReadAll(path), "\xFF\xFE" + Utf16Le("新\r\n"));
}

TEST_F(PictureJobTest, originalNameFileRemovedDuringTheAlbumIsNotRecreated) {
    params().options = OPT_ORIGNAMEFILE;
    offer("http://h/1.jpg", "one");
    const QString path = state.run.picJobs.folder + trip + ".txt";
    // Only the first picture of an album creates the file; later ones add to it if it is still
    // there, so a file deleted in between stays deleted.
    ASSERT_TRUE(QFile::remove(path));
    offer("http://h/2.jpg", "two");
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PictureJobTest, noOriginalNameFileWithoutTheOption) {
    offer("http://h/1.jpg", "one");
    EXPECT_FALSE(QFile::exists(state.run.picJobs.folder + trip + ".txt"));
}

// --- helpers ------------------------------------------------------------------------------

TEST(IsPictureExtTest, knowsTheSixExtensionsInAnyCase) {
    // A name that is nothing but an extension, ".tif", counts, while "jpg" without a dot does not.
    // Only what follows the last dot matters, so "a.jpg.txt" is refused, and ".tiff" is not among
    // the six.
    for (const char* name : {"a.jpeg", "a.JPG", "b.c.Bmp", "a.gif", "x.PNG", ".tif"})
        EXPECT_TRUE(IsPictureExt(name)) << name;
    for (const char* name : {"a.tiff", "a.jpe", "a", "a.jpg.txt", "a.jpgw=500", "jpg"})
        EXPECT_FALSE(IsPictureExt(name)) << name;
}

} // namespace
