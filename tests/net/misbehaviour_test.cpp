/*
 * Sets FetchUrl against servers that stall, close early, lie about the length or damage the body,
 * and checks what is reported and what is left on disk. Each test scripts its reply in a RawServer
 * handler, sets the fixture's limits if it needs any, and calls Fetch, which copies them into a
 * request. The outcome is then read from the shared response and from the temporary folder, where
 * a failed transfer to a file must leave nothing, not even a hidden partial file.
 */
#include "folderfiles.h"
#include "localservers.h"
#include "net/bodydecoding.h"
#include "net/fetchurl.h"
#include "support/qstringprinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The numbered lines differ from one another, so a comparison with the start of this text notices
// lost or misplaced parts.
const std::string longText = [] {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + " of a long page\n";
    return text;
}();

// Servers that misbehave; every case must end within its time-outs and leave no file.
class MisbehaviourTest : public testing::Test {
  protected:
    // One attempt at the server, kept in memory or written to the target file.
    bool Fetch(const RawServer& server, bool toFile, uint32_t readTimeoutMs = 300) {
        ST_URLREQUEST request(QString::fromStdString(server.Url("/p.jpg")),
                              toFile ? folder.filePath(u"p.jpg"_qs) : QString(), 5000);
        request.readTimeoutMs = readTimeoutMs;
        request.retryDelaySec = 0;
        request.minSizeKB = minSizeKB;
        request.maxSizeKB = maxSizeKB;
        request.stopAtMarker = stopAtMarker;
        return FetchUrl(request, response, 0);
    }

    QTemporaryDir folder;
    // Reused by the tests that fetch in a loop: what they check must come from the latest fetch,
    // not from the one before.
    CUrlResponse response;
    int minSizeKB = 0;
    int maxSizeKB = 0;
    QByteArray stopAtMarker;
};

TEST_F(MisbehaviourTest, ServerThatNeverAnswersTimesOut) {
    for (const bool readsRequest : {true, false}) {
        RawServer server([readsRequest](RawConnection& connection) {
            if (readsRequest)
                connection.ReadRequest();
            connection.Hold();
        });
        EXPECT_FALSE(Fetch(server, true));
        // Not even a status line was sent, so there is nothing to report as headers.
        EXPECT_TRUE(response.headers.isEmpty());
        EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    }
}

TEST_F(MisbehaviourTest, StallInTheBodyTimesOutAndKeepsWhatArrived) {
    RawServer server([](RawConnection& connection) {
        connection.ReadRequest();
        // A tenth of the declared body arrives, then silence: the read time-out of 300 ms has to
        // end the transfer.
        connection.Send(ReplyHead("200 OK", {"Content-Length: 1000"}) + std::string(100, 'x'));
        connection.Hold();
    });
    for (const bool toFile : {true, false}) {
        EXPECT_FALSE(Fetch(server, toFile));
        // A body meant for a file is checked by its byte count, one kept in memory by its content.
        if (toFile)
            EXPECT_EQ(response.received, 100u);
        else
            EXPECT_EQ(response.body, QByteArray(100, 'x'));
        EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    }
}

TEST_F(MisbehaviourTest, ClosingBeforeTheEndOfTheBodyFails) {
    const std::string lyingLength = ReplyHead("200 OK", {"Content-Length: 1000"}) + "short body";
    // Chunk sizes are hexadecimal: "10" promises 16 bytes, of which 3 arrive, and the closing
    // chunk of size 0 is missing.
    const std::string brokenChunks =
        ReplyHead("200 OK", {"Transfer-Encoding: chunked"}) + "5\r\nhello\r\n10\r\nabc";
    for (const std::string& reply : {lyingLength, brokenChunks}) {
        RawServer server([&reply](RawConnection& connection) {
            connection.ReadRequest();
            connection.Send(reply);
        });
        EXPECT_FALSE(Fetch(server, true));
        EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
    }
}

TEST_F(MisbehaviourTest, BodyEndedByClosingIsComplete) {
    std::string body(3 << 20, '\0');
    // A period of 251 does not divide the usual buffer sizes, so a block dropped, repeated or
    // swapped changes the bytes.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char(i % 251);
    RawServer server([&body](RawConnection& connection) {
        connection.ReadRequest();
        connection.Send(ReplyHead("200 OK", {"Connection: close"}) + body);
    });
    ASSERT_TRUE(Fetch(server, true));
    EXPECT_EQ(FileBytes(folder.filePath(u"p.jpg"_qs)),
              QByteArray(body.data(), qsizetype(body.size())));
    EXPECT_EQ(FilesIn(folder.path()), QStringList{u"p.jpg"_qs});
}

// The body bytes follow at once; a judgement after reading would have kept them.
TEST_F(MisbehaviourTest, DeclaredLengthOutsideTheWindowFailsBeforeAnyBodyByte) {
    struct Case {
        int minSizeKB;
        int maxSizeKB;
        const char* length;
    };
    // 10 bytes are below a minimum of 1 KB, and 1025 are one more than a maximum of 1 KB. The last
    // length must be refused although the request sets neither limit.
    for (const Case& c : {Case{1, 0, "10"}, Case{0, 1, "1025"}, Case{0, 0, "600000000"}}) {
        RawServer server([&c](RawConnection& connection) {
            connection.ReadRequest();
            connection.Send(ReplyHead("200 OK", {std::string("Content-Length: ") + c.length}) +
                            std::string(10, 'x'));
            connection.Hold();
        });
        minSizeKB = c.minSizeKB;
        maxSizeKB = c.maxSizeKB;
        EXPECT_FALSE(Fetch(server, false, 10000)) << c.length;
        EXPECT_TRUE(response.body.isEmpty()) << c.length;
        // The headers stay readable after the refusal, with the length that caused it.
        EXPECT_TRUE(response.headers.contains(QLatin1String(c.length)));
    }
}

TEST_F(MisbehaviourTest, UndeclaredLengthIsJudgedByTheBody) {
    RawServer server([](RawConnection& connection) {
        connection.ReadRequest();
        connection.Send(ReplyHead("200 OK", {"Connection: close"}) + std::string(1500, 'x'));
    });
    // 1500 bytes lie between 1 KB and 2 KB: too few for a minimum of 2048, too many for a maximum
    // of 1024. With no length declared, the shortage shows when the connection closes, so the full
    // 1500 are counted.
    minSizeKB = 2;
    EXPECT_FALSE(Fetch(server, true));
    EXPECT_EQ(response.received, 1500u);
    minSizeKB = 0;
    maxSizeKB = 1;
    EXPECT_FALSE(Fetch(server, true));
    EXPECT_TRUE(FilesIn(folder.path()).isEmpty());
}

// Reading ends at the marker: the stall after it is never waited for.
TEST_F(MisbehaviourTest, StopMarkerInTheSecondReadEndsTheReply) {
    RawServer server([](RawConnection& connection) {
        connection.ReadRequest();
        connection.Send(ReplyHead("200 OK", {}) + "first part, ");
        // The pause makes it likely that the two parts arrive in separate reads.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connection.Send("second part<END>never kept");
        connection.Hold();
    });
    stopAtMarker = "<END>";
    // Success needs the marker: the reply has no length and the connection stays open, so
    // otherwise the read time-out of 20 s would end it as a failure.
    EXPECT_TRUE(Fetch(server, false, 20000));
    EXPECT_EQ(response.body, "first part, second part");
}

TEST_F(MisbehaviourTest, DamagedGzipGivesWhatCanBeInflated) {
    const std::string packed = Gzip(longText);
    struct Case {
        std::string body;
        bool someText;
    };
    // Half of a valid stream still inflates to the beginning of the text; the other body has the
    // two gzip signature bytes and nothing usable after them.
    for (const Case& c : {Case{packed.substr(0, packed.size() / 2), true},
                          Case{"\x1f\x8b garbage, not a deflate stream", false}}) {
        RawServer server([&c](RawConnection& connection) {
            connection.ReadRequest();
            connection.Send(
                ReplyHead("200 OK", {"Content-Encoding: gzip",
                                     "Content-Length: " + std::to_string(c.body.size())}) +
                c.body);
        });
        // The length sent matches the damaged body, so the transfer itself succeeds; the damage
        // matters when GetText inflates it.
        ASSERT_TRUE(Fetch(server, false));
        EXPECT_TRUE(response.compressed);
        const QString text = response.GetText(TEXT_INFLATE | TEXT_UTF8);
        EXPECT_EQ(!text.isEmpty(), c.someText);
        // Holds for the garbage too, since an empty text is a prefix of any other.
        EXPECT_TRUE(QString::fromStdString(longText).startsWith(text));
    }
}

} // namespace
