/*
 * Runs the program as a child process, so that its printed output, exit code, options and signal
 * handling are tested along with its replies. A test that expects it to serve starts it, waits in
 * OutputUntil for the address on standard output, drops the final slash to get the host for an
 * HTTP client, sends requests, then terminates the program and waits for its end. The address has
 * to be read before the first request, since the port is known from the output alone. Programs
 * that must refuse their arguments are simply left to end by themselves.
 */
#include "generate.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// What the program has printed once it has printed end, or until it stops or 30 s have passed.
QByteArray OutputUntil(QProcess& program, const QByteArray& end) {
    QByteArray output;
    const QDeadlineTimer deadline(30000);
    // A program that exits early ends the wait at once instead of using up the 30 s. The caller
    // then gets what was printed so far, and its own checks on the text fail.
    while (!output.contains(end) && !deadline.hasExpired() &&
           program.state() == QProcess::Running) {
        // A timeout here is no error, just another round. The read takes all that has arrived, so
        // the result may go on past end.
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput();
    }
    return output;
}

// Benchmarks read the base address and the picture list from the program's output while it
// keeps serving.
TEST(FakeLofterProgram, PrintsBaseAddressAndPictureListThenServesUntilTerminated) {
    QProcess program;
    program.start(QStringLiteral(FAKE_LOFTER_PROGRAM),
                  {"--port", "0", "--generate", "2,3,5", "--gzip", "off", "--print-pictures"});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The empty line after the list marks its end, so waiting for the first line break would
    // return before the pictures are printed.
    const QByteArray output = OutputUntil(program, "\n\n");
    const QStringList lines = QString::fromUtf8(output).split('\n');
    // The address, 2 posts of 3 pictures = 6 lines, and two empty strings, which split gives for
    // the two line breaks at the end: 1 + 6 + 2 = 9.
    ASSERT_EQ(lines.size(), 9) << output.toStdString();
    const QString base = lines[0];
    EXPECT_TRUE(base.startsWith("http://127.0.0.1:") && base.endsWith("/")) << base.toStdString();
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(base + "img/gen/")) << lines[i].toStdString();
    EXPECT_FALSE(lines[1].contains('?')) << "the list names the originals";

    httplib::Client client(base.chopped(1).toStdString());
    // Cutting base.size() - 1 characters keeps the slash that ends the base address, so the path
    // starts with "/img/gen/".
    const auto picture = client.Get(lines[1].mid(base.size() - 1).toStdString().c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Length"), std::to_string(picture->body.size()));
    EXPECT_GE(picture->body.size(), 100u * 1024);

    // On Unix this is SIGTERM. A program that left the signal to its default action would be
    // reported as CrashExit, so NormalExit with code 0 shows that it shut down by itself.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(FakeLofterProgram, RefusesBadArguments) {
    // The empty list names no site at all. The option cases add a well formed "--generate 1,1", so
    // that the refusal can come from the one bad value alone.
    for (const QStringList& args : {QStringList{}, QStringList{"--generate", "2"},
                                    QStringList{"--gzip", "maybe", "--generate", "1,1"},
                                    QStringList{"/nonexistent/site.json"},
                                    QStringList{"--theme", "dark", "--generate", "1,1"},
                                    QStringList{"--page-interval-ms", "-5", "--generate", "1,1"},
                                    QStringList{"--api-failure", "slow", "--generate", "1,1"},
                                    QStringList{"--call-failure", "tag", "--generate", "1,1"},
                                    QStringList{"--call-failure", "feed=busy", "--generate", "1,1"},
                                    QStringList{"--call-failure", "tag=slow", "--generate", "1,1"},
                                    QStringList{"--tag-cap", "-1", "--generate", "1,1"}}) {
        QProcess program;
        program.start(QStringLiteral(FAKE_LOFTER_PROGRAM), args);
        // A program that accepted the arguments would go on serving, and this wait would fail
        // after 30 s.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_NE(program.exitCode(), 0) << args.join(' ').toStdString();
        // Standard output must stay empty, because a reader takes its first line for the base
        // address.
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// The theme, the post-page interval and the app interface's failure reach the generated blog.
TEST(FakeLofterProgram, ThemePageIntervalAndApiFailureApplyToTheGeneratedBlog) {
    // The interval of 600000 ms is ten minutes, so the second request for the post page below
    // falls well inside it however slow the machine is.
    QProcess program;
    program.start(QStringLiteral(FAKE_LOFTER_PROGRAM),
                  {"--generate", "2,2", "--theme", "legacy", "--page-interval-ms", "600000",
                   "--api-failure", "status500"});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString base = QString::fromUtf8(OutputUntil(program, "\n")).trimmed();
    ASSERT_TRUE(base.startsWith("http://127.0.0.1:")) << base.toStdString();

    fakelofter::Blog generated;
    // The permalink is derived from the blog's id, so this must be the id that the program gives
    // the blog it generates, or the page would not be found.
    generated.id = "900001";
    const std::string post = "/gen/post/" + fakelofter::DefaultPermalink(generated, 0);
    httplib::Client client(base.chopped(1).toStdString());
    const auto page = client.Get(post);
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(base.toStdString() + "nos.netease.com/imglf"), std::string::npos);
    // The same page asked for again within the interval. The client does not follow redirects by
    // default, so the 302 itself is seen.
    EXPECT_EQ(client.Get(post)->status, 302);
    const auto listing =
        client.Post("/v2.0/blogHomePage.api?product=lofter-android-7.9.10",
                    "method=getPostLists&offset=0&limit=200&blogdomain=gen.lofter.com",
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->status, 500);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
}

// The calls' failures and the tag options override the description's.
TEST(FakeLofterProgram, CallFailuresAndTagOptionsApplyToTheDescription) {
    // The option for a call's failure is given twice, and both must hold: the second may not
    // replace the first.
    QProcess program;
    program.start(QStringLiteral(FAKE_LOFTER_PROGRAM),
                  {"--call-failure", "detail=status500", "--call-failure", "collection=http429",
                   "--tag-cap", "1", "--tag-ignores-month", FAKE_LOFTER_DEMO});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString base = QString::fromUtf8(OutputUntil(program, "\n")).trimmed();
    ASSERT_TRUE(base.startsWith("http://127.0.0.1:")) << base.toStdString();

    httplib::Client client(base.chopped(1).toStdString());
    const auto call = [&client](const std::string& path, const std::string& body) {
        return client.Post(path + "?product=lofter-android-7.9.10", body,
                           "application/x-www-form-urlencoded");
    };
    const auto detail = call("/oldapi/post/detail.api", "targetblogid=100001&postid=439025665");
    const auto collection =
        call("/v1.1/postCollection.api", "method=getCollectionDetail&collectionid=7001");
    // Of the four posts with the tag, none from January 2000.
    const auto tag = call("/newapi/tagPosts.json",
                          "tag=%E6%98%A5%E6%97%A5%20%E6%95%A3%E6%AD%A5&offset=0&postYm=200001");
    ASSERT_TRUE(detail && collection && tag);
    EXPECT_EQ(detail->status, 500);
    EXPECT_EQ(collection->status, 429);
    const QJsonObject listed =
        QJsonDocument::fromJson(QByteArray::fromStdString(tag->body)).object();
    // One number checks both tag options: a month that still counted would leave 0 posts, and a
    // cap that did not would leave more than 1.
    EXPECT_EQ(listed["data"]["list"].toArray().size(), 1) << tag->body;
    // The cap ends the listing, so there is no next offset although other posts carry the tag.
    EXPECT_EQ(listed["data"]["offset"].toInteger(), -1);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
}

// New posts appear between two runs of a client: SIGHUP reads the description again, and one
// that cannot be read leaves the site as it was.
TEST(FakeLofterProgram, SighupReadsTheDescriptionAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath("site.json");
    // The file is closed when the lambda returns, so its text is complete on disk before the
    // signal is sent.
    const auto describe = [&path](const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    const QByteArray onePost = R"({"blogs": [{"name": "b", "id": 7, "posts": [
        {"title": "一", "permalink": "7_1", "time": 1700000000000}]}]})";
    describe(onePost);
    QProcess program;
    program.start(QStringLiteral(FAKE_LOFTER_PROGRAM), {"--gzip", "off", path});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString base = QString::fromUtf8(OutputUntil(program, "\n")).trimmed();
    ASSERT_TRUE(base.startsWith("http://127.0.0.1:")) << base.toStdString();
    httplib::Client client(base.chopped(1).toStdString());
    // A failed connection gives 0 instead of reading an empty result, so the polling loop below
    // can simply try again.
    const auto served = [&client](const char* page) {
        const auto reply = client.Get(page);
        return reply ? reply->status : 0;
    };
    // Without this check the 200 further down would not show that the signal brought the post.
    ASSERT_EQ(served("/b/post/7_2"), 404);

    QByteArray twoPosts = onePost;
    // The searched text closes the post, the posts, the blog, the blogs and the document, and
    // occurs once. The new text closes the first post and adds a second before the same brackets.
    twoPosts.replace("}]}]}",
                     R"(}, {"title": "二", "permalink": "7_2", "time": 1700000001000}]}]})");
    describe(twoPosts);
    ::kill(pid_t(program.processId()), SIGHUP);
    // The signal is handled at some moment after kill returns, so the page is asked for every 50
    // ms for up to 10 s.
    QDeadlineTimer deadline(10000);
    while (served("/b/post/7_2") != 200 && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_EQ(served("/b/post/7_2"), 200);

    describe("{ not json");
    ::kill(pid_t(program.processId()), SIGHUP);
    QByteArray errors;
    // waitForReadyRead waits on the current read channel, which is standard output until this
    // call. The message comes on standard error.
    program.setReadChannel(QProcess::StandardError);
    for (QDeadlineTimer told(10000); !errors.contains("stays") && !told.hasExpired();) {
        program.waitForReadyRead(100);
        errors += program.readAllStandardError();
    }
    EXPECT_TRUE(errors.contains("the site stays as it was")) << errors.toStdString();
    // The site from the second description is still served, including the post that the first one
    // lacked.
    EXPECT_EQ(served("/b/post/7_2"), 200);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
