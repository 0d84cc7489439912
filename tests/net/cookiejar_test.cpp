/*
 * Tests the cookie jar from both ends: what a local HTTP server receives in the Cookie header, and
 * what cookies.txt holds on disk. Cookies enter through replies, AddCookie or a file read by
 * LoadCookieJar, and leave with the next fetch. LoadCookieJar also chooses the folder that later
 * changes are saved to, so the tests that look at files call it first. It returns an empty string
 * when the file was read whole or is absent, and otherwise a message naming the unreadable lines.
 */
#include "folderfiles.h"
#include "localservers.h"
#include "net/cookiejar.h"
#include "net/fetchurl.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace {

// The jar is process-wide: each test uses cookie names of its own.
class CookieJarTest : public testing::Test {
  protected:
    // For "/show" the returned body is the Cookie header just as the server saw it, which is how
    // the tests look into the jar.
    QByteArray Get(const std::string& path) {
        ST_URLREQUEST request(QString::fromStdString(server.Url(path)), {}, 5000);
        CUrlResponse response;
        EXPECT_TRUE(FetchUrl(request, response, 0));
        return response.body;
    }

    // LoadCookieJar is given the folder with a closing slash, which QTemporaryDir::path does not
    // add.
    QString Folder(const QTemporaryDir& dir) const { return dir.path() + u'/'; }

    QString JarFile(const QTemporaryDir& dir) const { return dir.filePath(u"cookies.txt"_qs); }

    HttpServer server{[](httplib::Server& s) {
        // The cookie comes from the query parameter c. Its own equals sign is written %3D in the
        // tests, so "c=first%3Done" arrives here as "first=one".
        s.Get("/set", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Set-Cookie", req.get_param_value("c") + "; Path=/");
            res.set_content("set", "text/plain");
        });
        s.Get("/show", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/set-and-go", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "hop=1; Path=/");
            res.set_redirect("/show", 302);
        });
    }};
};

TEST_F(CookieJarTest, CookieOfOneReplyGoesWithTheNextRequestOfAnyThread) {
    Get("/set?c=first%3Done");
    EXPECT_TRUE(Get("/show").contains("first=one"));
    QByteArray fromThread;
    // The join comes before fromThread is read, so the two threads do not touch it at once.
    std::thread([&] { fromThread = Get("/show"); }).join();
    EXPECT_TRUE(fromThread.contains("first=one"));
}

// The 302 reply sets hop and points to "/show", so the final body proves the cookie was already in
// use within the same fetch.
TEST_F(CookieJarTest, CookieSetOnARedirectIsSentToItsTarget) {
    EXPECT_TRUE(Get("/set-and-go").contains("hop=1"));
}

TEST_F(CookieJarTest, JarIsSavedPrivatelyAndLoadedAgain) {
    QTemporaryDir saved;
    QTemporaryDir empty;
    EXPECT_TRUE(LoadCookieJar(Folder(saved)).isEmpty());
    Get("/set?c=kept%3Dyes");

    struct stat info {};
    // No save is requested: the file must be there as soon as the fetch that changed the jar has
    // returned.
    ASSERT_EQ(stat(JarFile(saved).toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(FileBytes(JarFile(saved)).contains("\tkept\tyes"));
    // The exact listing also shows that saving leaves no temporary file behind.
    EXPECT_EQ(FilesIn(saved.path()), QStringList{u"cookies.txt"_qs});

    // Loading another folder replaces the jar's contents, so kept disappears until the first
    // folder is loaded again.
    EXPECT_TRUE(LoadCookieJar(Folder(empty)).isEmpty());
    EXPECT_FALSE(Get("/show").contains("kept=yes"));
    EXPECT_TRUE(LoadCookieJar(Folder(saved)).isEmpty()) << "what the program wrote is read whole";
    EXPECT_TRUE(Get("/show").contains("kept=yes"));
}

TEST_F(CookieJarTest, CookieFromTheLoginBrowserIsSentAndSaved) {
    QTemporaryDir folder;
    EXPECT_TRUE(LoadCookieJar(Folder(folder)).isEmpty());
    // The last two arguments are the secure and the HttpOnly flag. The cookie below has a null
    // expiry and an empty path, and is still sent to "/show".
    ASSERT_TRUE(AddCookie("login", "token", u"127.0.0.1"_qs, u"/"_qs,
                          QDateTime::currentDateTimeUtc().addDays(1), false, true));
    ASSERT_TRUE(AddCookie("session", "s1", u"127.0.0.1"_qs, {}, QDateTime(), false, false));
    const QByteArray sent = Get("/show");
    EXPECT_TRUE(sent.contains("login=token"));
    EXPECT_TRUE(sent.contains("session=s1"));
    const QByteArray file = FileBytes(JarFile(folder));
    // The expiry between these two pieces depends on the clock, so the line is checked on either
    // side of it.
    EXPECT_TRUE(file.contains("#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t"));
    EXPECT_TRUE(file.contains("\tlogin\ttoken\n"));
}

// A file the program did not write (notes, random bytes) is kept before the first save replaces
// it, and the lines that are no cookies are named.
TEST_F(CookieJarTest, AFileThatCannotBeReadWholeIsKeptAsBak) {
    QTemporaryDir folder;
    const QByteArray mine = "# my notes\n"
                            "127.0.0.1\tFALSE\t/\tFALSE\t0\tnoted\t1\n"
                            "remember the milk\n"
                            "\x01\xff\xfe binary\n";
    QFile file(JarFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mine);
    file.close();
    EXPECT_EQ(LoadCookieJar(Folder(folder)),
              u"Cookie 文件 cookies.txt 的第3、4行无法读取，原文件已保存为 cookies.txt.bak。"_qs);
    EXPECT_TRUE(Get("/show").contains("noted=1"));
    // This change makes the jar write cookies.txt anew, while the .bak file must still hold the
    // original bytes.
    ASSERT_TRUE(AddCookie("after", "x", u"127.0.0.1"_qs, u"/"_qs, {}, false, false));
    EXPECT_EQ(FileBytes(JarFile(folder) + ".bak"), mine);
    EXPECT_TRUE(FileBytes(JarFile(folder)).contains("\tafter\tx"));
    EXPECT_TRUE(LoadCookieJar(Folder(folder)).isEmpty()) << "the new file is the program's own";
}

// Without any change to the jar in between, the next start reads a file the program wrote.
TEST_F(CookieJarTest, ADamagedFileIsToldOnceAndKeepsItsCookies) {
    QTemporaryDir folder;
    const QByteArray damaged = "127.0.0.1\tFALSE\t/\tFALSE\t0\tkept\t1\n"
                               "\x01\xff half a line";
    QFile file(JarFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    EXPECT_FALSE(LoadCookieJar(Folder(folder)).isEmpty());
    EXPECT_EQ(FileBytes(JarFile(folder) + ".bak"), damaged);
    // The first load must already have put a readable file in place, or this one would report the
    // damage again. It must also leave the .bak file alone, as the last check shows.
    EXPECT_TRUE(LoadCookieJar(Folder(folder)).isEmpty());
    EXPECT_TRUE(Get("/show").contains("kept=1"));
    EXPECT_EQ(FileBytes(JarFile(folder) + ".bak"), damaged);
}

// The jar holds only the lines the file was read as: a line told unreadable is not written back
// to be told again, and flags are read in any case, as libcurl reads them.
TEST_F(CookieJarTest, ALineToldUnreadableIsNeitherKeptNorToldAgain) {
    QTemporaryDir folder;
    QFile file(JarFile(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("127.0.0.1\ttrue\t/\tfalse\t0\tlower\t1\n"
               "127.0.0.1\tFALSE\tnopath\tFALSE\t0\tpathless\t1\n"
               "#HttpOnly_\tFALSE\t/\tFALSE\t0\tnodomain\t1\n"
               "..0.1\tFALSE\t/\tFALSE\t0\tdots\t1\n"
               ".#x\tTRUE\t/\tFALSE\t0\thash\t1\n");
    file.close();
    EXPECT_EQ(
        LoadCookieJar(Folder(folder)),
        u"Cookie 文件 cookies.txt 的第2、3、4、5行无法读取，原文件已保存为 cookies.txt.bak。"_qs);
    const QByteArray sent = Get("/show");
    EXPECT_TRUE(sent.contains("lower=1")) << sent.toStdString();
    EXPECT_FALSE(sent.contains("pathless")) << sent.toStdString();
    EXPECT_TRUE(LoadCookieJar(Folder(folder)).isEmpty());
}

// Tabs separate the fields and newlines the records of cookies.txt, so a value holding either
// would be read back as something else. An empty name is refused as well.
TEST_F(CookieJarTest, CookieFieldsThatWouldSplitTheLineAreRefused) {
    EXPECT_FALSE(AddCookie("name", "a\tb", u"127.0.0.1"_qs, u"/"_qs, {}, false, false));
    EXPECT_FALSE(AddCookie("name", "a\nb", u"127.0.0.1"_qs, u"/"_qs, {}, false, false));
    EXPECT_FALSE(AddCookie("", "value", u"127.0.0.1"_qs, u"/"_qs, {}, false, false));
    EXPECT_FALSE(Get("/show").contains("name="));
}

} // namespace
