#include "sites/archivecall.h"

#include <gtest/gtest.h>

namespace {

TEST(ArchiveRequestBody, HasTheTenLinesTheServiceExpects) {
    const QByteArray body =
        ArchiveRequestBody(QStringLiteral("123456"), QStringLiteral("1700000000000"));
    EXPECT_EQ(body, "callCount=1\r\nscriptSessionId=${scriptSessionId}187\r\nhttpSessionId=\r\n"
                    "c0-scriptName=ArchiveBean\r\nc0-methodName=getArchivePostByTime\r\nc0-id=0\r\n"
                    "c0-param0=number:123456\r\nc0-param1=number:1700000000000\r\n"
                    "c0-param2=number:50\r\nbatchId=1");
}

TEST(CurrentTimeBoundary, IsWholeSecondsInMilliseconds) {
    const QString boundary = CurrentTimeBoundary();
    EXPECT_TRUE(boundary.endsWith(QStringLiteral("000")));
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
    EXPECT_EQ(page.lastTime, QStringLiteral("1690000000000"));
}

TEST(ReadArchivePage, ConsumingSearchesSkipAPermalinkBeforeTheTitle) {
    const QString reply =
        QStringLiteral("s0.blogId=1;s0.permalink=\"early\";s0.time=5;s0.title=\"t\";\n"
                       "s1.blogId=1;s1.time=4;s1.permalink=\"no_title\";\n"
                       "s2.blogId=1;s2.time=3;s2.title=\"cut \\\" here\";s2.permalink=\"p\";");
    const ArchivePage page = ReadArchivePage(reply);
    EXPECT_EQ(page.postMarkers, 3);
    ASSERT_EQ(page.posts.size(), 2);
    // No title marker: named after the permalink.
    EXPECT_EQ(page.posts[0].title, QStringLiteral("no_title"));
    // An escaped quote ends the title.
    EXPECT_EQ(page.posts[1].title, QStringLiteral("cut \\"));
    EXPECT_EQ(page.lastTime, QStringLiteral("3"));
}

TEST(ReadArchivePage, AReplyWithoutPostsGivesNothing) {
    const ArchivePage page = ReadArchivePage(QStringLiteral("throw 'allowScriptTagRemoting';"));
    EXPECT_EQ(page.postMarkers, 0);
    EXPECT_TRUE(page.posts.isEmpty());
}

} // namespace
