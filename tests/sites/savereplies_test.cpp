// --save-replies: what the service sent, kept for a bug report without a secret in it.
#include "interfacesourcetest.h"
#include "support/qstringprinter.h"

namespace {

using SaveRepliesTest = InterfaceSourceTest;

// Reads the records in the order of their names. An unreadable file still adds an empty text, so
// the number of texts stays the number of files.
QStringList Records(const QString& folder) {
    QStringList texts;
    for (const QString& name : QDir(folder).entryList({"*.txt"}, QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        texts.append(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "");
    }
    return texts;
}

TEST_F(SaveRepliesTest, ASignedInListingAndDownloadLeaveAFileARequestAndNoSecret) {
    fakelofter::Site site;
    site.blogs.push_back(Generated("blog", "7001", 3, 2, {}));
    // The site's token equals the value of the LOFTER-PHONE-LOGIN-AUTH cookie below, so the
    // signed-in calls carry a secret that can be searched for.
    site.interfaceToken = "tok-123456";
    Serve(site);
    const QString cookies = work.filePath("cookies.txt");
    QFile file(cookies);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Cookie file lines have seven fields parted by tabs, with the name and the value last.
    file.write("127.0.0.1\tFALSE\t/\tFALSE\t0\tLOFTER-PHONE-LOGIN-AUTH\ttok-123456\n"
               "127.0.0.1\tFALSE\t/\tFALSE\t0\tLOFTER_SESS\tsess-654321\n");
    // Closing writes out what is still buffered before the program reads the file.
    file.close();
    const QString replies = work.filePath("replies");
    const QStringList common = {"--cookies", cookies,           "--save-replies",
                                replies,     "--page-interval", "0"};

    // Both runs save into the same folder, so the second must add its records without replacing
    // those of the first.
    EXPECT_EQ(Cli(QStringList{"list", Base() + "blog/"} + common).exitCode, 0);
    const CliRun run =
        Cli(QStringList{"download", Base() + "blog/", "--to", saves.path()} + common);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QStringList records = Records(replies);
    // One record for each request the server saw, over both runs.
    EXPECT_EQ(records.size(), qsizetype(server->requests().size()));
    int signedCalls = 0, pictures = 0;
    for (const QString& record : records) {
        EXPECT_FALSE(record.contains("tok-123456")) << record.toStdString();
        EXPECT_FALSE(record.contains("sess-654321")) << record.toStdString();
        signedCalls += record.contains("lofter-phone-login-auth: ***", Qt::CaseInsensitive) ? 1 : 0;
        pictures += record.contains("is not kept") ? 1 : 0;
    }
    // Without this, the checks for absent secrets would also pass if no token had ever been sent.
    EXPECT_GT(signedCalls, 0);
    // Three posts with two pictures each, fetched by the download alone: their records say that
    // the body is not kept.
    EXPECT_EQ(pictures, 6);
    // Each file names its request and status, and keeps a page's body.
    EXPECT_TRUE(records.first().startsWith("POST " + Base())) << records.first().toStdString();
    EXPECT_TRUE(records.first().contains("status: 200"));
}

} // namespace
