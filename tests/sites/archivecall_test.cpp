/*
 * Checks both directions of the archive's remote call: the request body, which must match byte for
 * byte, and the script that comes back. ReadArchivePage works on that script as text, picking the
 * property assignments of each record out of it and decoding the strings. IsRemoteCallError tells
 * an error reply from an answer. Times stay texts of milliseconds throughout, so lastTime has the
 * form in which ArchiveRequestBody takes its time.
 */
#include "sites/archivecall.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(ArchiveRequestBody, SpeaksBothDialects) {
    // Both dialects share these lines. The five-parameter one puts a boolean before and after the
    // other three values, so the blog's number moves from param0 to param1 and the time from
    // param1 to param2.
    const QByteArray head =
        "callCount=1\r\nscriptSessionId=${scriptSessionId}187\r\nhttpSessionId=\r\n"
        "c0-scriptName=ArchiveBean\r\nc0-methodName=getArchivePostByTime\r\nc0-id=0\r\n";
    EXPECT_EQ(ArchiveRequestBody(QStringLiteral("123456"), QStringLiteral("1700000000000"),
                                 ArchiveDialect::FiveParams),
              head + "c0-param0=boolean:false\r\nc0-param1=number:123456\r\n"
                     "c0-param2=number:1700000000000\r\nc0-param3=number:50\r\n"
                     "c0-param4=boolean:false\r\nbatchId=1");
    EXPECT_EQ(ArchiveRequestBody(QStringLiteral("123456"), QStringLiteral("1700000000000"),
                                 ArchiveDialect::ThreeParams),
              head + "c0-param0=number:123456\r\nc0-param1=number:1700000000000\r\n"
                     "c0-param2=number:50\r\nbatchId=1");
}

TEST(IsRemoteCallError, TellsTheErrorFromAnAnswer) {
    // Both replies open with the same marker line, so only the name of the function called tells
    // them apart.
    EXPECT_TRUE(IsRemoteCallError(QStringLiteral(
        "//#DWR-REPLY\r\ndwr.engine._remoteHandleException('1','0',{message:\"Error\"});")));
    EXPECT_FALSE(IsRemoteCallError(
        QStringLiteral("//#DWR-REPLY\r\ndwr.engine._remoteHandleCallback('1','0',[]);")));
}

TEST(CurrentTimeBoundary, IsWholeSecondsInMilliseconds) {
    const QString boundary = CurrentTimeBoundary();
    EXPECT_TRUE(boundary.endsWith(QStringLiteral("000")));
    // The lower bound also rules out a time given in seconds, which would be about a thousand
    // times smaller.
    EXPECT_GT(boundary.toLongLong(), 1700000000000LL);
}

TEST(ReadArchivePage, ReadsEachPostsPropertiesInOrder) {
    const QString reply = QStringLiteral(
        "//#DWR-INSERT\nvar s0={};var s1={};\n"
        "s0.blogId=1;s0.time=1700000000000;s0.title=\"\\u4E2D\\u6587\";s0.permalink=\"a_1\";\n"
        "s1.blogId=1;s1.time=1690000000000;s1.title=\"\";s1.permalink=\"a_2\";"
        "s1.noticeLinkTitle=\"second\";\n"
        "dwr.engine._remoteHandleCallback('1','0',[s0,s1]);\n");
    const ArchivePage page = ReadArchivePage(reply);
    EXPECT_EQ(page.postMarkers, 2);
    ASSERT_EQ(page.posts.size(), 2);
    EXPECT_EQ(page.posts[0].title, QStringLiteral("中文"));
    EXPECT_EQ(page.posts[0].permalink, QStringLiteral("a_1"));
    EXPECT_EQ(page.posts[1].title, QStringLiteral("second"));
    // The time of the last record, not the newest one.
    EXPECT_EQ(page.lastTime, QStringLiteral("1690000000000"));
}

// Properties in any order, on objects the reply never declared: each post is read whole.
TEST(ReadArchivePage, ReadsPropertiesInAnyOrder) {
    // The record s1 has no title property at all: a search that ran on past the record's end would
    // give it t2, the title of s2.
    const QString reply =
        QStringLiteral("s0.blogId=1;s0.permalink=\"early\";s0.time=5;s0.title=\"t\";\n"
                       "s1.blogId=1;s1.time=4;s1.permalink=\"no_title\";\n"
                       "s2.blogId=1;s2.time=3;s2.title=\"t2\";s2.permalink=\"p\";");
    const ArchivePage page = ReadArchivePage(reply);
    EXPECT_EQ(page.postMarkers, 3);
    ASSERT_EQ(page.posts.size(), 3);
    EXPECT_EQ(page.posts[0].permalink, QStringLiteral("early"));
    EXPECT_EQ(page.posts[0].title, QStringLiteral("t"));
    // No title: named after the permalink.
    EXPECT_EQ(page.posts[1].title, QStringLiteral("no_title"));
    EXPECT_EQ(page.posts[2].title, QStringLiteral("t2"));
    EXPECT_EQ(page.lastTime, QStringLiteral("3"));
}

// Titles are script strings: read to the first quote that is not escaped, escapes decoded,
// HTML tags dropped with their text kept.
TEST(ReadArchivePage, ReadsTitlesWhole) {
    const struct {
        const char* literal;
        const char16_t* title;
    } cases[] = {
        {R"(say \"hi\" now)", u"say \"hi\" now"},
        {R"(a\\b\/c)", u"a\\b/c"},
        {R"(line\nbreak\ttab)", u"line\nbreak\ttab"},
        {R"(\u7C97\u4F53)", u"粗体"},
        {R"(<b>粗体</b> and \u003ci\u003eit\u003c/i\u003e)", u"粗体 and it"},
        {R"(1 < 2 > 0)", u"1 < 2 > 0"},
        {R"(\u00zz)", u"\\u00zz"},
        // The reply is read with its references as written; a title shows what they stand for.
        {R"(&quot;樱花&quot; &amp; \u0022猫\u0022 \'狗\' &middot; &bogus;)",
         u"\"樱花\" & \"猫\" '狗' · &bogus;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        const QString reply = QStringLiteral("s0.blogId=1;s0.time=5;s0.title=\"") +
                              QString::fromUtf8(c.literal) +
                              QStringLiteral("\";s0.permalink=\"p\";\n");
        const ArchivePage page = ReadArchivePage(reply);
        ASSERT_EQ(page.posts.size(), 1);
        EXPECT_EQ(page.posts[0].title, QString::fromUtf16(c.title));
        // The permalink follows the title, so it is read correctly only if the title ended at the
        // right quote.
        EXPECT_EQ(page.posts[0].permalink, QStringLiteral("p"));
    }
}

// The service puts the second title in an object each record holds ("values"), beside the
// permalink and pictures again; a record of its own may carry it too.
TEST(ReadArchivePage, AnUntitledPostTakesTheSecondTitleWhereverTheRecordHoldsIt) {
    // Four objects but three posts: s1 has neither blogId nor time and belongs to s0, although it
    // repeats the permalink a_1. The title of s0 comes from there, with &amp; decoded. s2 carries
    // its second title itself, and s3 has none in either place, so it is named after its
    // permalink.
    const QString reply = QStringLiteral(
        "var s0={};var s1={};var s2={};var s3={};\n"
        "s0.blogId=1;s0.time=5;s0.title=\"\";s0.permalink=\"a_1\";s0.values=s1;\n"
        "s1.imgurl=\"http://i/1.jpg\";s1.images=\"[]\";s1.noticeLinkTitle=\"\u7B2C\u4E8C&amp;\";"
        "s1.permalink=\"a_1\";\n"
        "s2.blogId=1;s2.time=4;s2.title=\"\";s2.permalink=\"a_2\";s2.noticeLinkTitle=\"own\";\n"
        "s3.blogId=1;s3.time=3;s3.title=\"\";s3.permalink=\"a_3\";s3.values=null;\n"
        "dwr.engine._remoteHandleCallback('1','0',[s0,s2,s3]);\n");
    const ArchivePage page = ReadArchivePage(reply);
    ASSERT_EQ(page.posts.size(), 3);
    EXPECT_EQ(page.posts[0].title, QStringLiteral("第二&"));
    EXPECT_EQ(page.posts[1].title, QStringLiteral("own"));
    EXPECT_EQ(page.posts[2].title, QStringLiteral("a_3"));
}

TEST(ReadArchivePage, AReplyWithoutPostsGivesNothing) {
    // A script without any record is a valid input that yields an empty page, with no markers
    // counted.
    const ArchivePage page = ReadArchivePage(QStringLiteral("throw 'allowScriptTagRemoting';"));
    EXPECT_EQ(page.postMarkers, 0);
    EXPECT_TRUE(page.posts.isEmpty());
}

} // namespace
