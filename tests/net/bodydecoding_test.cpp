/*
 * Checks how a reply's raw bytes become text: InflateBody unpacks gzip or zlib data, and
 * CUrlResponse::GetText builds on that, trimming by the markers, choosing a code page and decoding
 * entities. The tests fill a CUrlResponse by hand, so no request is made. Several of them feed cut
 * or foreign bytes, because a failed inflation must still hand over the part that could be read.
 */
#include "localservers.h"
#include "model/codepages.h"
#include "net/bodydecoding.h"
#include "net/urlresponse.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray Bytes(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray Zlib(const QByteArray& bytes) {
    // compressBound gives the worst-case size for the buffer. compress then overwrites size with
    // the real length, which the truncate below needs to drop the unused tail.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()));
    out.truncate(qsizetype(size));
    return out;
}

// 45 characters repeated 200 times make 9000 bytes, which pack well and still leave something to
// inflate when the stream is cut in half.
const QByteArray longText =
    QByteArray("The quick brown fox jumps over the lazy dog. ").repeated(200);

TEST(InflateBodyTest, InflatesGzipAndZlibStreams) {
    for (const QByteArray& packed : {Bytes(Gzip(longText.toStdString())), Zlib(longText)}) {
        QByteArray out;
        EXPECT_TRUE(InflateBody(packed.constData(), packed.size(), out));
        EXPECT_EQ(out, longText);
    }
}

TEST(InflateBodyTest, TruncatedStreamKeepsWhatCouldBeInflated) {
    const QByteArray packed = Bytes(Gzip(longText.toStdString()));
    QByteArray out;
    EXPECT_FALSE(InflateBody(packed.constData(), packed.size() / 2, out));
    EXPECT_FALSE(out.isEmpty());
    EXPECT_TRUE(longText.startsWith(out));
}

TEST(InflateBodyTest, GarbageGivesNothing) {
    const QByteArray garbage("this is not compressed at all");
    QByteArray out;
    EXPECT_FALSE(InflateBody(garbage.constData(), garbage.size(), out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(InflateBodyTest, StopsAtTheLimitAndKeepsWhatItHas) {
    // 20 times 9000 bytes is 180000, so the limits tried are 1000, 8192 and 179999. Each must give
    // exactly that many bytes and report failure, even when a single byte is left out.
    const QByteArray text = longText.repeated(20);
    const QByteArray packed = Bytes(Gzip(text.toStdString()));
    for (const qsizetype limit : {qsizetype(1000), qsizetype(8192), text.size() - 1}) {
        QByteArray out;
        EXPECT_FALSE(InflateBody(packed.constData(), packed.size(), out, limit));
        EXPECT_EQ(out, text.first(limit));
    }
    QByteArray out;
    // A limit equal to the full length is no overrun, so the call succeeds.
    EXPECT_TRUE(InflateBody(packed.constData(), packed.size(), out, text.size()));
    EXPECT_EQ(out, text);
}

struct TextCase {
    const char* name;
    // A QByteArray built with an explicit length can carry a NUL inside the body; one built from a
    // plain literal ends at the first NUL.
    QByteArray body;
    const char* headers;
    unsigned options;
    QString expected;
};

class GetTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(GetTextTest, ConvertsTheBody) {
    CUrlResponse response;
    response.body = GetParam().body;
    response.headers = QString::fromLatin1(GetParam().headers);
    EXPECT_EQ(response.GetText(GetParam().options), GetParam().expected);
}

const char plainHeaders[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
const char gbkHeaders[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n\r\n";

// The bytes E4 B8 are the first two of the three that spell 中 in UTF-8. Cut there they are not
// valid UTF-8, so TEXT_AUTO falls back and reads them as one GBK character, 涓. Entities are
// decoded with &amp; ahead of &lt;, so "&amp;lt;" becomes "&lt;" and then "<". The names become
// part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Branches, GetTextTest,
    testing::Values(
        TextCase{"Utf8", "\xe4\xb8\xad\xe6\x96\x87", plainHeaders, TEXT_UTF8, u"中文"_qs},
        TextCase{"GbkHeaderWinsOverUtf8", "\xd6\xd0\xce\xc4", gbkHeaders, TEXT_UTF8, u"中文"_qs},
        TextCase{"GbkEndsAtNul", QByteArray("\xd6\xd0\0\xce\xc4", 5), gbkHeaders, 0, u"中"_qs},
        TextCase{"GbkKeepNulDropsNulAndDel", QByteArray("\xd6\xd0\0\xce\xc4\x7f!", 7), gbkHeaders,
                 TEXT_KEEPNUL, u"中文!"_qs},
        TextCase{"KeepNulOnlyForGbk", QByteArray("ab\0cd", 5), plainHeaders,
                 TEXT_KEEPNUL | TEXT_UTF8, u"ab"_qs},
        TextCase{"EucKr", "\xb0\xa1", plainHeaders, TEXT_EUCKR, u"가"_qs},
        TextCase{"Big5", "\xa4\xa4", plainHeaders, TEXT_BIG5, u"中"_qs},
        TextCase{"AutoTakesUtf8", "\xe4\xb8\xad", plainHeaders, TEXT_AUTO, u"中"_qs},
        TextCase{"AutoAsciiTakesAnsi", "plain", plainHeaders, TEXT_AUTO, u"plain"_qs},
        TextCase{"AutoCutUtf8TakesAnsi", "\xe4\xb8", plainHeaders, TEXT_AUTO, u"涓"_qs},
        TextCase{"AnsiByDefaultEndsAtNul", QByteArray("\xd6\xd0\0x", 4), plainHeaders, 0, u"中"_qs},
        TextCase{"EntitiesInEveryBranch", "a&amp;lt;b&quot;", gbkHeaders, 0, u"a<b\""_qs},
        TextCase{"EmptyBody", "", plainHeaders, TEXT_UTF8, QString()}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// Trimming has to follow inflation, since the markers are not readable in the packed bytes. The
// text is cut after the last <S> and before the first <E> that follows, which leaves "keep &amp;
// this" for entity decoding.
TEST(GetTextCompressedTest, InflatesThenTrimsByTheMarkers) {
    CUrlResponse response;
    response.body = Bytes(Gzip("head<S>one<S>two<S>keep &amp; this<E>tail<E>"));
    response.headers = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n");
    response.compressed = true;
    response.skipToMarker = "<S>";
    response.stopAtMarker = "<E>";
    EXPECT_EQ(response.GetText(TEXT_INFLATE | TEXT_UTF8), u"keep & this"_qs);

    // Without TEXT_INFLATE the compressed bytes are converted as they stand.
    const QString raw = response.GetText(TEXT_UTF8);
    EXPECT_EQ(raw, BytesToWide(response.body.constData(), CP_UTF8, response.body.size()));
    EXPECT_FALSE(raw.contains(u"keep"_qs));
}

// The compressed flag is not set here, so TEXT_INFLATE alone neither inflates nor trims, and the
// markers stay in the text.
TEST(GetTextCompressedTest, PlainBodyIsNotTrimmedAgain) {
    CUrlResponse response;
    response.body = "a<S>b<E>c";
    response.skipToMarker = "<S>";
    response.stopAtMarker = "<E>";
    EXPECT_EQ(response.GetText(TEXT_INFLATE | TEXT_UTF8), u"a<S>b<E>c"_qs);
}

TEST(GetTextCompressedTest, TruncatedGzipGivesThePartialText) {
    CUrlResponse response;
    const std::string packed = Gzip(longText.toStdString());
    response.body = QByteArray(packed.data(), qsizetype(packed.size() / 2));
    response.compressed = true;
    const QString text = response.GetText(TEXT_INFLATE | TEXT_UTF8);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(QString::fromLatin1(longText).startsWith(text));
}

// Bytes that cannot be inflated give empty text; they are not passed on as if they were a plain
// body.
TEST(GetTextCompressedTest, GarbageFlaggedCompressedGivesEmptyText) {
    CUrlResponse response;
    response.body = "not gzip at all";
    response.compressed = true;
    EXPECT_TRUE(response.GetText(TEXT_INFLATE | TEXT_UTF8).isEmpty());
}

} // namespace
