#include "folderfiles.h"
#include "localservers.h"
#include "net/fetchurl.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A comment segment of 3000 bytes between the start and the end of the image.
const std::string jpeg = "\xFF\xD8\xFF\xFE\x0B\xBA" + std::string(3000, 'j') + "\xFF\xD9";

std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()));
    out.resize(size);
    return out;
}

// What a picture host sends, and whether it is a picture to keep.
struct ReplyCase {
    const char* name;
    std::vector<std::string> headers;
    std::string body;
    bool saved;
};

void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureBodyTest : public testing::TestWithParam<ReplyCase> {
  protected:
    QTemporaryDir folder;
};

// Only a picture is saved where a picture is wanted; a page, an empty body or text never is,
// whatever its status says. A compressed picture is saved as the picture.
TEST_P(PictureBodyTest, OnlyAPictureIsSaved) {
    const ReplyCase& c = GetParam();
    std::vector<std::string> headers = c.headers;
    headers.push_back("Content-Length: " + std::to_string(c.body.size()));
    RawServer server([&](RawConnection& connection) {
        connection.ReadRequest();
        connection.Send(ReplyHead("200 OK", headers) + c.body);
    });
    const QString target = folder.filePath(u"p.jpg"_qs);
    ST_URLREQUEST request(QString::fromStdString(server.Url("/p.jpg")), target, 5000);
    request.retryDelaySec = 0;
    request.wantsPicture = true;
    CUrlResponse response;
    EXPECT_EQ(FetchUrl(request, response, 0), c.saved);
    if (c.saved) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray::fromStdString(jpeg));
        EXPECT_EQ(FilesIn(folder.path()), QStringList{u"p.jpg"_qs});
    } else {
        EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    }
    // Saved or not, nothing of the body is held in memory.
    EXPECT_TRUE(response.body.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PictureBodyTest,
    testing::Values(
        ReplyCase{"Picture", {"Content-Type: image/jpeg"}, jpeg, true},
        ReplyCase{"NoTypeAtAll", {}, jpeg, true},
        ReplyCase{"HtmlPage", {"Content-Type: text/html; charset=utf-8"}, jpeg, false},
        ReplyCase{"PlainText", {"Content-Type: TEXT/PLAIN"}, jpeg, false},
        ReplyCase{"PageThatSaysItIsAPicture",
                  {"Content-Type: image/jpeg"},
                  "\xEF\xBB\xBF\r\n  <!DOCTYPE HTML><html><body>登录</body></html>",
                  false},
        ReplyCase{"TagSoup", {"Content-Type: image/png"}, "<html><p>gone", false},
        ReplyCase{"Empty", {"Content-Type: image/jpeg"}, "", false},
        ReplyCase{"Gzip", {"Content-Type: image/jpeg", "Content-Encoding: gzip"}, Gzip(jpeg), true},
        ReplyCase{"Deflate",
                  {"Content-Type: image/jpeg", "Content-Encoding: deflate"},
                  Deflate(jpeg),
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that sends a byte at a time keeps the transfer alive but never ends it: it fails as
// too slow.
TEST(PictureTransfer, OneThatCrawlsTimesOut) {
    std::atomic<bool> done{false};
    RawServer server([&](RawConnection& connection) {
        connection.ReadRequest();
        connection.Send(ReplyHead("200 OK", {"Content-Length: 100000"}));
        while (!done) {
            connection.Send("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    QTemporaryDir folder;
    ST_URLREQUEST request(QString::fromStdString(server.Url("/p.jpg")),
                          folder.filePath(u"p.jpg"_qs), 5000);
    request.lowSpeedSec = 2;
    CUrlResponse response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchUrl(request, response, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_GT(response.received, 0u);
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    done = true;
}

long PeakRssKB() {
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Fifteen workers on bodies that never end hold no more than their read buffers: the bytes go
// to disk, and the size bound ends each transfer.
TEST(PictureTransfer, EndlessBodiesCostNoMemory) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's shadow memory counts as resident";
#endif
    std::atomic<bool> done{false};
    RawServer server([&](RawConnection& connection) {
        connection.ReadRequest();
        connection.Send(ReplyHead("200 OK", {"Content-Type: image/jpeg"}));
        const std::string piece = jpeg + std::string(1 << 16, 'z');
        while (!done)
            connection.Send(piece);
    });
    QTemporaryDir folder;
    std::vector<std::thread> workers;
    std::atomic<int> saved{0};
    for (int i = 0; i < 15; ++i) {
        workers.emplace_back([&, i] {
            ST_URLREQUEST request(QString::fromStdString(server.Url("/p.jpg")),
                                  folder.filePath(QStringLiteral("%1.jpg").arg(i)), 5000);
            request.maxSizeKB = 24 * 1024;
            CUrlResponse response;
            saved += FetchUrl(request, response, 0);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    // 15 bodies of 24 MB held in memory would take 360 MB.
    EXPECT_LT(PeakRssKB(), 150 * 1024);
}

} // namespace
