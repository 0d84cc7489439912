/*
 * Exercises FetchUrl over real sockets in two groups. FetchUrlTest uses an HTTP server with fixed
 * pages to check what comes back: body, headers, target file, size limits, marker trimming, and
 * which replies are rejected and tried again. RequestTest uses a raw server that records the bytes
 * it receives, to check what goes out. A request describes one fetch including its retries; the
 * response is filled by FetchUrl and can be reused for a following call.
 */
#include "folderfiles.h"
#include "localservers.h"
#include "net/bodydecoding.h"
#include "net/fetchurl.h"
#include "support/qstringprinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace {

const std::string pageText = "hello page";
// 5 MiB in which each 4096-byte block starts one higher than the block before: byte 0 is 0 and
// byte 4096 is 1, as 4096 * 7 is a multiple of 256. A block lost, doubled or swapped with its
// neighbour therefore shows up in the comparison.
const std::string bigBody = [] {
    std::string bytes(5 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}();

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The length is passed on, so NUL bytes in bigBody or in gzip data do not end the copy.
QByteArray B(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Ordinary replies from a cpp-httplib server.
class FetchUrlTest : public testing::Test {
  protected:
    ST_URLREQUEST Request(const std::string& path, const QString& target = {}) {
        ST_URLREQUEST request(Q(server.Url(path)), target, 5000);
        // A failed attempt is followed by a pause, which would only slow down the tests that count
        // retries.
        request.retryDelaySec = 0;
        return request;
    }

    QString Target(const QString& name = QStringLiteral("picture.jpg")) const {
        return folder.filePath(name);
    }

    // Handlers run on the server's threads, hence the atomic. It is declared before the server, so
    // it exists before the first handler can run and outlives the last one.
    std::atomic<int> hits{0};
    QTemporaryDir folder;
    HttpServer server{[this](httplib::Server& s) {
        s.Get("/page", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(pageText, "text/html");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<h1>not here</h1>", "text/html");
        });
        s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "text/plain");
        });
        s.Get("/sized", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2048, 'x'), "application/octet-stream");
        });
        s.Get("/markers", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("one<S>two<S>three<S>keep<E>rest", "application/octet-stream");
        });
        // The body is plain; the word gzip occurs only in the cookie's value.
        s.Get("/gzip-in-cookie", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "pref=gzip; Path=/");
            res.set_content("a<S>b<E>c", "text/html");
        });
        s.Get("/packed", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            // Echoes the Accept-Encoding header the client sent, so a test can see from the reply
            // that there was none.
            res.set_header("X-Accept-Encoding-Seen", req.get_header_value("Accept-Encoding"));
            res.set_content(Gzip("hello"), "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/page", 302);
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(bigBody, "image/jpeg");
        });
    }};
};

TEST_F(FetchUrlTest, KeepsTheBodyAndTheHeaderBlock) {
    ST_URLREQUEST request = Request("/page");
    // Neither marker occurs in the page, so the body stays whole. The checks at the end show that
    // both are copied to the response, where GetText needs them for a compressed body.
    request.skipToMarker = "never";
    request.stopAtMarker = "seen";
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(request, response, 0));
    EXPECT_EQ(response.body, B(pageText));
    EXPECT_TRUE(response.headers.startsWith(u"HTTP/1.1 200"_qs));
    // "hello page" is 10 bytes long.
    EXPECT_TRUE(response.headers.contains(u"\r\nContent-Length: 10\r\n"_qs));
    EXPECT_FALSE(response.compressed);
    EXPECT_EQ(response.skipToMarker, "never");
    EXPECT_EQ(response.stopAtMarker, "seen");
}

// retries counts all attempts, the first included, so 0 means that no request is sent.
TEST_F(FetchUrlTest, NoAttemptsSendNothing) {
    ST_URLREQUEST request = Request("/page");
    request.retries = 0;
    CUrlResponse response;
    EXPECT_FALSE(FetchUrl(request, response, 0));
    EXPECT_EQ(hits, 0);
}

TEST_F(FetchUrlTest, FollowsARedirectAndKeepsTheFinalHeaders) {
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(Request("/redirect"), response, 0));
    EXPECT_EQ(response.body, B(pageText));
    EXPECT_TRUE(response.headers.startsWith(u"HTTP/1.1 200"_qs));
    // The header block of the 302 reply must be dropped, not put in front of the final one.
    EXPECT_FALSE(response.headers.contains(u"302"_qs));
}

// Without a target a 404 page counts as a successful fetch. With a target the same reply fails,
// and a file already there keeps its contents.
TEST_F(FetchUrlTest, ErrorPageIsAReplyInMemoryButNeverATargetFile) {
    CUrlResponse response;
    EXPECT_TRUE(FetchUrl(Request("/missing"), response, 0));
    EXPECT_EQ(response.body, "<h1>not here</h1>");

    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    EXPECT_FALSE(FetchUrl(Request("/missing", Target()), response, 0));
    // The listing would also reveal a partly written file left beside the old one.
    EXPECT_EQ(FilesIn(folder.path()), QStringList{u"picture.jpg"_qs});
    EXPECT_EQ(FileBytes(Target()), "old picture");
}

TEST_F(FetchUrlTest, WritesSeveralMegabytesToTheTargetFile) {
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(Request("/big", Target()), response, 0));
    EXPECT_EQ(FileBytes(Target()), B(bigBody));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{u"picture.jpg"_qs});
}

TEST_F(FetchUrlTest, EmptyBodyIsSavedAsAnEmptyFile) {
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(Request("/empty", Target()), response, 0));
    EXPECT_TRUE(QFile::exists(Target()));
    EXPECT_EQ(QFile(Target()).size(), 0);
}

// The two hits show that the request goes out each time, and that failing to create the file
// counts as a failed attempt.
TEST_F(FetchUrlTest, TargetThatCannotBeCreatedFailsAndIsTriedAgain) {
    ST_URLREQUEST request = Request("/page", folder.filePath(u"no-such-folder/p.jpg"_qs));
    request.retries = 2;
    CUrlResponse response;
    EXPECT_FALSE(FetchUrl(request, response, 0));
    EXPECT_EQ(hits, 2);
}

struct WindowCase {
    const char* name;
    // In both size fields 0 means that there is no bound.
    int minSizeKB;
    int maxSizeKB;
    bool accepted;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from FetchUrlTest.
class SizeWindowTest : public FetchUrlTest, public testing::WithParamInterface<WindowCase> {};

// "/sized" declares 2048 bytes: a declared length outside the window fails before any body
// byte is kept.
TEST_P(SizeWindowTest, JudgesTheDeclaredLength) {
    ST_URLREQUEST request = Request("/sized", Target());
    request.minSizeKB = GetParam().minSizeKB;
    request.maxSizeKB = GetParam().maxSizeKB;
    CUrlResponse response;
    EXPECT_EQ(FetchUrl(request, response, 0), GetParam().accepted);
    // A rejected reply must not count a single body byte as received.
    EXPECT_EQ(response.received, GetParam().accepted ? 2048u : 0u);
    EXPECT_EQ(QFile::exists(Target()), GetParam().accepted);
}

// 2048 bytes are exactly 2 KB, so a window from 2 to 2 accepts them: both bounds are inclusive. A
// minimum of 3 KB asks for 3072 bytes, and a maximum of 1 KB allows 1024.
INSTANTIATE_TEST_SUITE_P(Window, SizeWindowTest,
                         testing::Values(WindowCase{"NoBounds", 0, 0, true},
                                         WindowCase{"ExactFit", 2, 2, true},
                                         WindowCase{"BelowMinimum", 3, 0, false},
                                         WindowCase{"AboveMaximum", 0, 1, false}),
                         [](const auto& info) { return info.param.name; });

// In memory the body is cut after the last <S> and before <E>, leaving "keep". With a save path
// the same request writes the bytes to the file untouched.
TEST_F(FetchUrlTest, MarkersTrimAPlainBodyKeptInMemoryOnly) {
    ST_URLREQUEST request = Request("/markers");
    request.skipToMarker = "<S>";
    request.stopAtMarker = "<E>";
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(request, response, 0));
    EXPECT_EQ(response.body, "keep");

    request.savePath = Target();
    ASSERT_TRUE(FetchUrl(request, response, 0));
    EXPECT_EQ(FileBytes(Target()), "one<S>two<S>three<S>keep<E>rest");
}

// The flag follows from the word gzip anywhere in the header block, here "pref=gzip". A body
// flagged this way is left untrimmed, since markers cannot be looked for in packed bytes.
TEST_F(FetchUrlTest, GzipAnywhereInTheHeadersFlagsCompressedAndStopsTrimming) {
    ST_URLREQUEST request = Request("/gzip-in-cookie");
    request.skipToMarker = "<S>";
    request.stopAtMarker = "<E>";
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(request, response, 0));
    EXPECT_TRUE(response.compressed);
    EXPECT_EQ(response.body, "a<S>b<E>c");
}

TEST_F(FetchUrlTest, CompressedReplyStaysCompressedUntilGetText) {
    CUrlResponse response;
    ASSERT_TRUE(FetchUrl(Request("/packed"), response, 0));
    EXPECT_TRUE(response.compressed);
    EXPECT_EQ(response.body, B(Gzip("hello")));
    // The empty value means that the client offered no encoding; the server compressed the reply
    // all the same.
    EXPECT_TRUE(response.headers.contains(u"X-Accept-Encoding-Seen: \r\n"_qs));
    EXPECT_EQ(response.GetText(TEXT_INFLATE | TEXT_UTF8), u"hello"_qs);
}

struct AcceptanceCase {
    const char* name;
    const char* path;
    // The body must be longer than this; an equal length is rejected.
    uint32_t minLength;
    // Finding this text in the body rejects the reply. Empty means that nothing is searched for.
    QByteArray retryMarker;
    unsigned options;
    bool accepted;
};

class AcceptanceTest : public FetchUrlTest, public testing::WithParamInterface<AcceptanceCase> {};

// "/packed" is "hello" gzip-compressed: 5 bytes inflated, 25 as received.
TEST_P(AcceptanceTest, JudgesTheBody) {
    ST_URLREQUEST request = Request(GetParam().path);
    request.minLength = GetParam().minLength;
    request.retryMarker = GetParam().retryMarker;
    request.retries = 2;
    CUrlResponse response;
    EXPECT_EQ(FetchUrl(request, response, GetParam().options), GetParam().accepted);
}

// "/page" has 10 bytes, so a minLength of 9 accepts it and 10 does not. "/packed" passes a
// minLength of 10 with its 25 received bytes, but fails under URLF_KEEPCACHE, where the 5 inflated
// bytes count. The marker "hello" is likewise found there only after inflating. An empty body is
// rejected when a retry marker is set, even though the marker is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptanceTest,
    testing::Values(
        AcceptanceCase{"LongerThanMinLength", "/page", 9, {}, 0, true},
        AcceptanceCase{"NotLongerThanMinLength", "/page", 10, {}, 0, false},
        AcceptanceCase{"RetryMarkerFound", "/page", 0, "hello", 0, false},
        AcceptanceCase{"RetryMarkerAbsent", "/page", 0, "bye", 0, true},
        AcceptanceCase{"EmptyBodyWithRetryMarker", "/empty", 0, "x", 0, false},
        AcceptanceCase{"CompressedMeasuredAsReceived", "/packed", 10, {}, 0, true},
        AcceptanceCase{"KeepCacheMeasuresInflated", "/packed", 10, {}, URLF_KEEPCACHE, false},
        AcceptanceCase{"CompressedSearchedAsReceived", "/packed", 0, "hello", 0, true},
        AcceptanceCase{"KeepCacheSearchesInflated", "/packed", 0, "hello", URLF_KEEPCACHE, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(FetchUrlTest, EveryRejectedAttemptIsRepeated) {
    ST_URLREQUEST request = Request("/page");
    request.retryMarker = "hello";
    request.retries = 3;
    CUrlResponse response;
    EXPECT_FALSE(FetchUrl(request, response, 0));
    EXPECT_EQ(hits, 3);
    // The body of the last attempt stays in the response although the call reports failure.
    EXPECT_EQ(response.body, B(pageText));
}

TEST_F(FetchUrlTest, LastFailedAttemptStillPauses) {
    // Built without the fixture's Request, which would set the pause to 0. The address fails
    // before any connection, so the measured second is the pause itself.
    ST_URLREQUEST request(u"not an address"_qs, {}, 5000);
    request.retryDelaySec = 1;
    CUrlResponse response;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(FetchUrl(request, response, 0));
    EXPECT_GE(elapsed.elapsed(), 1000);
}

TEST_F(FetchUrlTest, FifteenThreadsFetchAtOnce) {
    constexpr int threads = 15;
    std::vector<std::thread> workers;
    std::atomic<int> succeeded{0};
    for (int i = 0; i < threads; ++i) {
        // i is captured by value, because the loop changes it while the thread is starting. Each
        // worker has its own response and target, so the threads share only what FetchUrl itself
        // uses.
        workers.emplace_back([&, i] {
            CUrlResponse response;
            const QString target = Target(QStringLiteral("p%1.jpg").arg(i));
            if (FetchUrl(Request("/big", target), response, 0) && FileBytes(target) == B(bigBody))
                ++succeeded;
        });
    }
    // The joins come first, so the count is final and the files are complete when they are
    // checked.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(succeeded, threads);
    EXPECT_EQ(FilesIn(folder.path()).size(), threads);
}

// The request as it goes out, read by a raw server.
class RequestTest : public testing::Test {
  protected:
    // Fetches and returns the request the server received.
    std::string Exchange(ST_URLREQUEST request, unsigned options = 0) {
        CUrlResponse response;
        EXPECT_TRUE(FetchUrl(request, response, options));
        const std::vector<std::string> requests = server.Requests();
        // The server keeps all requests it has received, so the last one belongs to the fetch just
        // made.
        return requests.empty() ? std::string() : requests.back();
    }

    ST_URLREQUEST Request(const std::string& path) {
        return ST_URLREQUEST(Q(server.Url(path)), {}, 5000);
    }

    RawServer server{[](RawConnection& connection) {
        connection.ReadRequest();
        // The declared length matches "ok", so the client knows where the body ends without
        // waiting for the connection to close.
        connection.Send(ReplyHead("200 OK", {"Content-Length: 2"}) + "ok");
    }};
};

// Header name -> value of a raw request head.
std::multimap<std::string, std::string> HeaderLines(const std::string& request) {
    // A multimap keeps repeated headers, so one sent twice makes a comparison fail instead of
    // being hidden.
    std::multimap<std::string, std::string> lines;
    const size_t end = request.find("\r\n\r\n");
    // Starts behind the request line. The last header's line break is also the start of the blank
    // line, so at then moves to end + 2 and the loop stops.
    for (size_t at = request.find("\r\n") + 2; at < end;) {
        const size_t next = request.find("\r\n", at);
        const std::string line = request.substr(at, next - at);
        const size_t colon = line.find(':');
        // For "X-Two: 2" the colon is at 5 and the value at 7. For "X-Empty:" nothing follows the
        // colon, the search gives npos and the value becomes empty.
        const size_t value = line.find_first_not_of(' ', colon + 1);
        lines.emplace(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        at = next + 2;
    }
    return lines;
}

TEST_F(RequestTest, SendsTheAgentAndTheHeaderLinesAsGiven) {
    const std::string defaultAgent = "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, "
                                     "like Gecko) Chrome/38.0.2125.104 Safari/537.36";
    const std::string ieAgent = "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; "
                                "SLCC2; .NET CLR 2.0.50727; .NET CLR 3.5.30729; .NET CLR "
                                "3.0.30729; .NET4.0C; .NET4.0E)";
    for (const auto& [options, agent] : {std::pair{0u, defaultAgent}, {URLF_IEAGENT, ieAgent}}) {
        ST_URLREQUEST request = Request("/list?a=1");
        // X-Empty has no value but must still go out, as a header with an empty value.
        request.headers = u"Referer: http://blog.example.com/\r\nX-Empty:\r\nX-Two: 2"_qs;
        const std::string sent = Exchange(request, options);
        EXPECT_TRUE(sent.starts_with("GET /list?a=1 HTTP/1.1\r\n")) << sent;
        // The whole set is compared, so a header added by the client on its own, such as
        // Accept-Encoding, would fail the test. Host is the server's address without the scheme.
        const std::multimap<std::string, std::string> expected{
            {"Host", server.Url("").substr(std::string("http://").size())},
            {"User-Agent", agent},
            {"Accept", "*/*"},
            {"Referer", "http://blog.example.com/"},
            {"X-Empty", ""},
            {"X-Two", "2"}};
        std::multimap<std::string, std::string> lines = HeaderLines(sent);
        lines.erase("Cookie"); // what other tests of this process left in the jar
        EXPECT_EQ(lines, expected) << sent;
    }
}

TEST_F(RequestTest, PostsTheBodyWithItsDeclaredLength) {
    // An empty post must still declare a Content-Length of 0, and no size may bring in an Expect
    // header.
    for (const int size : {2500, 2048, 0}) {
        QByteArray data(size, '\0');
        // Filled with letters, because post data ends at its first NUL.
        for (int i = 0; i < size; ++i)
            data[i] = char('a' + i % 26);
        ST_URLREQUEST request = Request("/call");
        request.verb = u"POST"_qs;
        request.headers = u"Content-Type: text/plain"_qs;
        request.SetPostData(data);
        const std::string sent = Exchange(request);
        EXPECT_TRUE(sent.starts_with("POST /call HTTP/1.1\r\n")) << sent;
        const auto lines = HeaderLines(sent);
        EXPECT_EQ(lines.count("Expect"), 0u);
        EXPECT_EQ(lines.find("Content-Length")->second, std::to_string(size));
        EXPECT_EQ(lines.find("Content-Type")->second, "text/plain");
        EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), data.toStdString());
    }
}

TEST_F(RequestTest, PostDataEndsAtItsFirstNul) {
    ST_URLREQUEST request = Request("/call");
    request.verb = u"POST"_qs;
    // The 12 bytes are 5 for "key=1", the NUL, and 6 for "hidden"; just the first 5 may be sent.
    request.SetPostData(QByteArray("key=1\0hidden", 12));
    const std::string sent = Exchange(request);
    EXPECT_TRUE(sent.ends_with("\r\n\r\nkey=1")) << sent;
    // No Content-Type is made up when the request names none.
    EXPECT_EQ(HeaderLines(sent).count("Content-Type"), 0u);
}

TEST_F(RequestTest, BackslashesOfTheListJobBecomeOneSlash) {
    // Appended to the bare server address, the first gives "\view" directly after the port and the
    // second "/\view". Both must ask for "/view", so a slash and a backslash side by side merge
    // into one.
    for (const char* appended : {"\\view", "/\\view"}) {
        ST_URLREQUEST request(Q(server.Url("") + appended), {}, 5000);
        EXPECT_TRUE(Exchange(request).starts_with("GET /view HTTP/1.1\r\n")) << appended;
    }
}

TEST_F(RequestTest, AddressThatCannotBeParsedSendsNothing) {
    // The three fail for different reasons: a scheme other than HTTP, no scheme, and no host.
    for (const char* address : {"ftp://127.0.0.1/file", "127.0.0.1/no-scheme", "http://"}) {
        ST_URLREQUEST request(QString::fromLatin1(address), {}, 5000);
        request.retryDelaySec = 0;
        CUrlResponse response;
        EXPECT_FALSE(FetchUrl(request, response, 0)) << address;
    }
    // Counts connections rather than requests, so even opening a socket without sending anything
    // would be noticed.
    EXPECT_EQ(server.Connections(), 0);
}

} // namespace
