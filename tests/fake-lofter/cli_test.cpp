#include <httplib.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Benchmarks read the base address and the picture list from the program's output while it
// keeps serving.
TEST(FakeLofterProgram, PrintsBaseAddressAndPictureListThenServesUntilTerminated) {
    QProcess program;
    program.start(QStringLiteral(FAKE_LOFTER_PROGRAM),
                  {"--port", "0", "--generate", "2,3,5", "--gzip", "off", "--print-pictures"});
    ASSERT_TRUE(program.waitForStarted(10000));

    QByteArray output;
    const QDeadlineTimer deadline(30000);
    while (!output.contains("\n\n") && !deadline.hasExpired() &&
           program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        output += program.readAllStandardOutput();
    }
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
                                    QStringList{"/nonexistent/site.json"}}) {
        QProcess program;
        program.start(QStringLiteral(FAKE_LOFTER_PROGRAM), args);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_NE(program.exitCode(), 0) << args.join(' ').toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
