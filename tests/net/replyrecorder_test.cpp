// A reply kept for a bug report hides every secret it carried.
#include "net/replyrecorder.h"

#include "localservers.h"
#include "net/urlresponse.h"
#include "support/qstringprinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ReplyRecord, HidesCookiesSignInsAndAuthorizationAndKeepsTheRest) {
    ST_URLREQUEST request(QStringLiteral("https://api.lofter.com/v1.1/x.api"), {}, 1000);
    request.verb = QStringLiteral("POST");
    // One secret in each of three headers, with the names in different cases: the lower-case
    // "authorization" must be recognised like the capitalised one in the reply.
    request.headers = QStringLiteral("Referer: https://www.lofter.com/\r\n"
                                     "LOFTER-PHONE-LOGIN-AUTH: secret-1\r\n"
                                     "authorization: Bearer secret-2\r\nCookie: a=secret-3; b=x");
    CUrlResponse response;
    response.status = 200;
    response.headers = QStringLiteral("HTTP/1.1 200 OK\r\n"
                                      "Set-Cookie: NTESwebSI=secret-4; Path=/; HttpOnly\r\n"
                                      "Authorization: secret-5\r\nContent-Type: text/html\r\n\r\n");
    // Stored compressed, as it would arrive, while the record is expected to show the page as
    // readable text.
    response.body = QByteArray::fromStdString(Gzip("<html>the page</html>"));
    response.compressed = true;

    const QString record = QString::fromUtf8(ReplyRecord(request, response));
    for (const char* secret : {"secret-1", "secret-2", "secret-3", "secret-4", "secret-5"})
        EXPECT_FALSE(record.contains(secret)) << secret;
    // Hiding is limited to values. Header names remain, and a cookie keeps its name and
    // attributes, so NTESwebSI=secret-4 becomes NTESwebSI=*** with Path and HttpOnly after it.
    for (const char* kept : {"POST https://api.lofter.com/v1.1/x.api\n", "status: 200",
                             "Referer: https://www.lofter.com/", "LOFTER-PHONE-LOGIN-AUTH: ***",
                             "Set-Cookie: NTESwebSI=***; Path=/; HttpOnly",
                             "Content-Type: text/html", "<html>the page</html>"})
        EXPECT_TRUE(record.contains(kept)) << kept << '\n' << record.toStdString();
}

// The record names the address as it went out; one that never could is named as asked.
TEST(ReplyRecord, NamesTheAddressAsItWentOut) {
    CUrlResponse response;
    // The backslash after the slash is gone from the first address as sent; the ftp address is
    // repeated unchanged.
    for (const auto& [asked, named] :
         {std::pair{"http://demo.example.com/\\view", "GET http://demo.example.com/view\n"},
          std::pair{"ftp://h/x", "GET ftp://h/x\n"}}) {
        const ST_URLREQUEST request(QString::fromUtf8(asked), {}, 1000);
        EXPECT_TRUE(ReplyRecord(request, response).startsWith(named)) << asked;
    }
}

TEST(ReplyRecord, APicturesBodyIsLeftOutAndAFolderGoesOnAfterItsFiles) {
    // With a target file the body is not in the response: it stays empty here, and the record
    // gives the count from received instead.
    ST_URLREQUEST request(QStringLiteral("https://imglf3.lf127.net/img/1.jpg"), "/tmp/1.jpg", 1000);
    CUrlResponse response;
    response.status = 200;
    response.headers = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n\r\n");
    response.received = 5000;
    const QString record = QString::fromUtf8(ReplyRecord(request, response));
    EXPECT_TRUE(record.contains("Content-Type: image/jpeg"));
    EXPECT_TRUE(record.contains("5000 bytes, is not kept"));

    QTemporaryDir dir;
    // The highest number present decides the next name: after 00007.txt the reply goes to
    // 00008.txt, and the earlier file is not overwritten.
    QFile earlier(dir.filePath("00007.txt"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    KeepRepliesIn(dir.path());
    KeepReply(request, response);
    // An empty folder name switches the keeping off, so the second KeepReply adds no 00009.txt.
    // The setting outlives this call, and without the reset later replies would still be directed
    // to the deleted folder.
    KeepRepliesIn(QString());
    KeepReply(request, response);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"00007.txt", "00008.txt"}));
}

} // namespace
