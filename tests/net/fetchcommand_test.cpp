/*
 * Runs the program's fetch command as a separate process against a local HTTP server and judges it
 * by exit code, stdout, stderr and the files it leaves. Exit code 0 means the fetch succeeded, 1
 * that it failed, and 2 that the command line was malformed. The runs of one test share a
 * temporary folder, which is how state such as cookies.txt passes from one process to the next.
 */
#include "folderfiles.h"
#include "localservers.h"
#include "support/runcli.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class FetchCommandTest : public testing::Test {
  protected:
    CliRun Cli(const QStringList& args, bool trace = false) {
        // The trace switch is set in both cases, so a value inherited from the developer's shell
        // cannot change what lands in stderr.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SKYLARK_TRACE"_qs, trace ? u"1"_qs : u"0"_qs);
        return RunCli(QStringList{u"fetch"_qs} + args, folder.path(), environment);
    }

    QString Url(const std::string& path) const { return QString::fromStdString(server.Url(path)); }

    QTemporaryDir folder;
    HttpServer server{[](httplib::Server& s) {
        s.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello page", "text/html");
        });
        // Joins the method, both test headers and the body with bars, so one comparison shows
        // everything that was sent.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("X-Test") + "|" +
                                req.get_header_value("X-Other") + "|" + req.body,
                            "text/plain");
        });
        s.Get("/packed", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(Gzip("中文 &amp; more"), "text/html; charset=utf-8");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/html");
        });
        s.Get("/set", [](const httplib::Request&, httplib::Response& res) {
            // Max-Age gives the cookie an expiry time, so it is not a session cookie.
            res.set_header("Set-Cookie", "cli=remembered; Max-Age=3600; Path=/");
            res.set_content("set", "text/plain");
        });
        s.Get("/show", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
    }};
};

TEST_F(FetchCommandTest, PrintsTheBody) {
    const CliRun run = Cli({Url("/page")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "hello page");
}

TEST_F(FetchCommandTest, PostsDataWithTheGivenHeaderLines) {
    const CliRun run = Cli({Url("/echo"), u"--post"_qs, u"a=1&b=2"_qs, u"--header"_qs,
                            u"X-Test: yes"_qs, u"--header"_qs, u"X-Other: 2"_qs});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "POST|yes|2|a=1&b=2");
}

// The reply has to be inflated, read as UTF-8 and have its &amp; decoded before it matches.
TEST_F(FetchCommandTest, TextInflatesAndDecodes) {
    const CliRun run = Cli({Url("/packed"), u"--text"_qs});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(run.out), u"中文 & more"_qs);
}

TEST_F(FetchCommandTest, OutWritesTheFileInsteadOfPrinting) {
    const CliRun run = Cli({Url("/page"), u"--out"_qs, u"page.html"_qs});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(FileBytes(folder.filePath(u"page.html"_qs)), "hello page");
}

TEST_F(FetchCommandTest, FailedFetchExitsWithOne) {
    const CliRun missing = Cli({Url("/missing"), u"--out"_qs, u"page.html"_qs});
    EXPECT_EQ(missing.exitCode, 1);
    // Filtering by "page" would also catch a leftover whose name extends the target's, while files
    // with other names do not matter here.
    EXPECT_TRUE(FilesIn(folder.path()).filter(u"page"_qs).isEmpty());

    // The reason for the failure is expected among the trace output, so this run turns tracing on.
    const CliRun unparsable = Cli({u"ftp://127.0.0.1/file"_qs}, true);
    EXPECT_EQ(unparsable.exitCode, 1);
    EXPECT_TRUE(
        QString::fromUtf8(unparsable.err).contains(u"网址解析出错：ftp://127.0.0.1/file"_qs));
}

// The four cases are no address, an unknown option, --post without its value, and two addresses.
TEST_F(FetchCommandTest, MalformedCommandLineExitsWithTwo) {
    for (const QStringList& args :
         {QStringList{}, QStringList{Url("/page"), u"--bogus"_qs},
          QStringList{Url("/page"), u"--post"_qs}, QStringList{Url("/page"), Url("/page")}})
        EXPECT_EQ(Cli(args).exitCode, 2) << args.join(u' ').toStdString();
}

TEST_F(FetchCommandTest, CookiesSurviveARestart) {
    ASSERT_EQ(Cli({Url("/set")}).exitCode, 0);
    struct stat info {};
    ASSERT_EQ(stat(folder.filePath(u"cookies.txt"_qs).toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // This is a new process, so it can know the cookie only from the file the first one saved.
    const CliRun run = Cli({Url("/show")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "cli=remembered");
}

} // namespace
