#include "generate.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// What the program has printed once it has printed end, or until it stops or 30 s have passed.
QByteArray OutputUntil(QProcess& program, const QByteArray& end) {
    QByteArray output;
    const QDeadlineTimer deadline(30000);
    while (!output.contains(end) && !deadline.hasExpired() &&
           program.state() == QProcess::Running) {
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

    const QByteArray output = OutputUntil(program, "\n\n");
    const QStringList lines = QString::fromUtf8(output).split('\n');
    ASSERT_EQ(lines.size(), 9) << output.toStdString();
    const QString base = lines[0];
    EXPECT_TRUE(base.startsWith("http://127.0.0.1:") && base.endsWith("/")) << base.toStdString();
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(base + "img/gen/")) << lines[i].toStdString();
    EXPECT_FALSE(lines[1].contains('?')) << "the list names the originals";

    httplib::Client client(base.chopped(1).toStdString());
    const auto picture = client.Get(lines[1].mid(base.size() - 1).toStdString().c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Length"), std::to_string(picture->body.size()));
    EXPECT_GE(picture->body.size(), 100u * 1024);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(FakeLofterProgram, RefusesBadArguments) {
    for (const QStringList& args : {QStringList{}, QStringList{"--generate", "2"},
                                    QStringList{"--gzip", "maybe", "--generate", "1,1"},
                                    QStringList{"/nonexistent/site.json"},
                                    QStringList{"--theme", "dark", "--generate", "1,1"},
                                    QStringList{"--page-interval-ms", "-5", "--generate", "1,1"},
                                    QStringList{"--api-failure", "slow", "--generate", "1,1"}}) {
        QProcess program;
        program.start(QStringLiteral(FAKE_LOFTER_PROGRAM), args);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_NE(program.exitCode(), 0) << args.join(' ').toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// The theme, the post-page interval and the app interface's failure reach the generated blog.
TEST(FakeLofterProgram, ThemePageIntervalAndApiFailureApplyToTheGeneratedBlog) {
    QProcess program;
    program.start(QStringLiteral(FAKE_LOFTER_PROGRAM),
                  {"--generate", "2,2", "--theme", "legacy", "--page-interval-ms", "600000",
                   "--api-failure", "status500"});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString base = QString::fromUtf8(OutputUntil(program, "\n")).trimmed();
    ASSERT_TRUE(base.startsWith("http://127.0.0.1:")) << base.toStdString();

    fakelofter::Blog generated;
    generated.id = "900001";
    const std::string post = "/gen/post/" + fakelofter::DefaultPermalink(generated, 0);
    httplib::Client client(base.chopped(1).toStdString());
    const auto page = client.Get(post);
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(base.toStdString() + "nos.netease.com/imglf"), std::string::npos);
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

} // namespace
