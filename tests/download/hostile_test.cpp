/*
 * Runs the command-line program twice against a local web server whose posts go wrong in different
 * ways, and checks the saved files, the error text and the exit code. HostileBlog serves the blog
 * page, an archive listing, post pages and pictures from a thread of its own; one flag, mended_,
 * switches it from misbehaving to correct answers. The first run must fail and leave records only
 * in complete albums. Mend is then called, and the same command must complete every album.
 */
#include "download/recordfiles.h"
#include "gzip.h"
#include "support/runcli.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

// A comment segment of 2000 bytes between the start and the end of the image.
const std::string jpeg = "\xFF\xD8\xFF\xFE\x07\xD2" + std::string(2000, 'j') + "\xFF\xD9";

// A blog whose every post meets one way a host misbehaves: its second picture, or its page.
// Once mended, every post is served as it should be.
class HostileBlog {
  public:
    static constexpr const char* posts[] = {"good", "html",  "empty",  "disguised",
                                            "gzip", "crawl", "broken", "bomb"};

    HostileBlog() {
        server_.Get("/b/view", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("<title>归档 - 敌意</title><a href=\"x?blogId=777\">关注</a>",
                              "text/html; charset=utf-8");
        });
        // Lists the posts in the order of the array, with times counting down from 9000 to 8993.
        // Title and permalink are both the post's own name, so the test can use that name for the
        // album's folder as well.
        server_.Post(
            ".*getArchivePostByTime.dwr", [](const httplib::Request&, httplib::Response& reply) {
                std::string script = "//#DWR-REPLY\n";
                int time = 9000;
                for (const char* post : posts)
                    script += std::string("s.blogId=777;s.time=") + std::to_string(time--) +
                              ";s.title=\"" + post + "\";s.permalink=\"" + post + "\";\n";
                reply.set_content(script, "text/javascript");
            });
        server_.Get("/b/post/([a-z]+)", [this](const httplib::Request& request,
                                               httplib::Response& reply) { Page(request, reply); });
        server_.Get("/pic/([a-z]+)/([12])",
                    [this](const httplib::Request& request, httplib::Response& reply) {
                        Picture(request, reply);
                    });
        // Binding comes first, so port_ is set before any page builds an address from it; the wait
        // below makes sure the server is up before a test sends its first request.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~HostileBlog() {
        // Stopping ends listen_after_bind, so the join can return; a std::thread still joinable
        // when destroyed would end the program.
        server_.stop();
        thread_.join();
    }

    QString BlogUrl() const { return QStringLiteral("http://127.0.0.1:%1/b/").arg(port_); }
    void Mend() { mended_ = true; }

  private:
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void Page(const httplib::Request& request, httplib::Response& reply) {
        const std::string post = request.matches[1];
        if (!mended_ && post == "broken") {
            reply.status = 500;
            reply.set_content("<html>error</html>", "text/html");
            return;
        }
        if (!mended_ && post == "bomb") {
            // 20 MB of nothing, a few kilobytes on the wire. (Sent as no text type, so that the
            // library does not compress it a second time.)
            reply.set_header("Content-Encoding", "gzip");
            reply.set_content(fakelofter::Gzip(std::string(20 << 20, ' ')),
                              "application/octet-stream");
            return;
        }
        // Absolute addresses ending in 1 and 2; the route for pictures takes the post's name and
        // the number back out of them.
        const std::string picture = Base() + "/pic/" + post + "/";
        reply.set_content("<div class=\"content\"><a href=\"x/view\">d</a><img src=\"" + picture +
                              "1\"><img src=\"" + picture + "2\"></div><div class=\"nctitle\">",
                          "text/html");
    }

    void Picture(const httplib::Request& request, httplib::Response& reply) {
        const std::string post = request.matches[1];
        // The first picture is right for every post, so an album whose page was read has one saved
        // file, and only its second picture meets the fault. With mended_ set, this branch comes
        // before all the faulty ones.
        if (mended_ || request.matches[2] == "1" || post == "good") {
            reply.set_content(jpeg, "image/jpeg");
        } else if (post == "html") {
            reply.set_content("<p>请登录</p>", "text/html");
        } else if (post == "empty") {
            reply.set_content("", "image/jpeg");
        } else if (post == "disguised") {
            reply.set_content("<!DOCTYPE html><html>gone</html>", "image/jpeg");
        } else if (post == "gzip") {
            reply.set_header("Content-Encoding", "gzip");
            reply.set_content(fakelofter::Gzip(jpeg), "image/jpeg");
        } else if (post == "crawl") {
            reply.set_chunked_content_provider(
                "image/jpeg", [this](std::size_t, httplib::DataSink& sink) {
                    // One byte every 100 ms is about ten a second: data keeps coming and the reply
                    // has no end of its own, so the run has to give up on it. Returning false ends
                    // the reply from this side.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return !stopping_ && sink.write("x", 1);
                });
        }
    }

  public:
    void Stop() { stopping_ = true; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Both flags are set by the test's thread while the server's threads read them, hence atomic.
    std::atomic<bool> mended_{false};
    std::atomic<bool> stopping_{false};
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Nothing false: a page or nothing where a picture should be is never saved or recorded, an
// album whose page was not read is a failed one, each is named, and the run fails; the next
// incremental run fetches exactly what is missing.
TEST(HostileHosts, NothingFalseIsSavedRecordedOrReportedAsDone) {
    HostileBlog blog;
    QTemporaryDir work;
    QFile settings(work.filePath("skylark.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // A limit of two seconds for slow transfers lets the run give up on the crawl picture soon,
    // which is reported as 超时.
    settings.write("[download]\nlowSpeedSec=2\n");
    settings.close();
    const QStringList download = {
        "download", blog.BlogUrl(),      "--to",        "saved", "--page-interval",
        "0",        "--skip-downloaded", "--name-base", "seq"};

    const CliRun first = RunCli(download, work.path());
    const QString err = QString::fromUtf8(first.err);
    EXPECT_EQ(first.exitCode, 1) << err.toStdString();
    const QString saved = work.filePath("saved/敌意/");
    // An album with a failed picture lists its address beside the pictures instead of a record.
    const QString failedList = QString::fromUtf8(FAILED_LIST_NAME);
    const std::map<std::string, QStringList> expected = {
        {"good", {"1.jpg", "2.jpg", "pic.zel"}}, {"html", {"1.jpg", failedList}},
        {"empty", {"1.jpg", failedList}},        {"disguised", {"1.jpg", failedList}},
        {"gzip", {"1.jpg", "2.jpg", "pic.zel"}}, {"crawl", {"1.jpg", failedList}}};
    for (const auto& [post, files] : expected)
        EXPECT_EQ(QDir(saved + post.c_str()).entryList(QDir::Files), files) << post;
    // The list holds one line, the address of the second picture, ended by CRLF; the count of 1
    // shows that the good first picture is not listed.
    const QByteArray listed = FileBytes(saved + "html/" + failedList);
    EXPECT_TRUE(listed.endsWith("/pic/html/2\r\n")) << listed.toStdString();
    EXPECT_EQ(listed.count('\n'), 1);
    EXPECT_EQ(FileBytes(saved + "gzip/2.jpg"), QByteArray::fromStdString(jpeg));
    EXPECT_FALSE(QDir(saved + "broken").exists());
    EXPECT_FALSE(QDir(saved + "bomb").exists());
    EXPECT_TRUE(err.contains("2 albums could not be read")) << err.toStdString();
    // Eight posts less broken and bomb leave six albums of two pictures, 12 in all; the second
    // picture fails in html, empty, disguised and crawl.
    EXPECT_TRUE(err.contains("4 of 12 pictures failed")) << err.toStdString();
    for (const char* reason : {"未读取：服务器出错", "未读取：页面过大", "收到的不是图片", "超时"})
        EXPECT_TRUE(err.contains(QString::fromUtf8(reason))) << reason;
    EXPECT_TRUE(err.contains(blog.BlogUrl() + "post/bomb")) << err.toStdString();
    blog.Stop();

    // The command stays the same: complete albums have their pic.zel, the others have no record
    // and are fetched again. The failed lists must be gone afterwards too, as each folder's
    // listing is compared whole.
    blog.Mend();
    const CliRun second = RunCli(download, work.path());
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    for (const char* post : HostileBlog::posts)
        EXPECT_EQ(QDir(saved + post).entryList(QDir::Files),
                  QStringList({"1.jpg", "2.jpg", "pic.zel"}))
            << post;
}

} // namespace
