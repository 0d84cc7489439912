/*
 * Checks the conversions between bytes in a code page and wide text, and the guess whether bytes
 * are UTF-8. The byte functions work on a pointer and a count, so they must neither need a closing
 * NUL nor read past the count. Text ends at the first NUL in both directions.
 */
#include "model/codepages.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Bytes without a multi-byte sequence, plain ASCII and empty input included, give false: the
// answer means "surely not plain", not "valid as UTF-8".
TEST(IsUtf8, looksAtTheByteStructureOnly) {
    const struct {
        QByteArray bytes;
        bool expected;
    } cases[] = {
        {"", false},
        {"plain ascii", false},
        {"\xC3", false},
        {"caf\xC3", false},
        {"\xC3\xA9", true},
        {"caf\xC3\xA9", true},
        {"\xE4\xB8\xAD\xE6\x96\x87", true},
        {"\xE4\xB8", false},
        {"\xC3\x41", false},
        {"\x80", false},
        {"a\xBF", false},
        {"\xD6\xD0\xCE\xC4", false}, // GBK
        // Overlong forms and five- and six-byte forms pass.
        {"\xC0\x80", true},
        {"\xF8\x88\x80\x80\x80", true},
        {"\xFC\x84\x80\x80\x80\x80", true},
        {"\xFF\x80\x80\x80\x80", true},
        {"\xFE\x80\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8(c.bytes.constData(), c.bytes.size()), c.expected)
            << c.bytes.toHex().constData();
}

TEST(IsUtf8, readsOnlyTheGivenCount) {
    const char bytes[] = "\xC3\xA9";
    // The count ends in the middle of the character, so the sequence is incomplete although its
    // next byte is in memory.
    EXPECT_FALSE(IsUtf8(bytes, 1));
    EXPECT_FALSE(IsUtf8(bytes, 0));
}

// A character that GBK lacks becomes one "?", even the emoji, which takes two units in the
// QString.
TEST(WideToGbk, convertsAndMarksWhatGbkCannotHold) {
    const struct {
        QString text;
        QByteArray expected;
    } cases[] = {
        {"a中b", "a\xD6\xD0"
                 "b"},
        {"中😀文", "\xD6\xD0?\xCE\xC4"},
        {"\u0E01x", "?x"},
        {QString::fromUtf16(u"ab\0cd", 5), "ab"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToGbk(c.text).toHex(), c.expected.toHex()) << c.text.toStdString();
}

// An unsupported code page, here 1252, gives an empty string even for ASCII.
TEST(BytesToWide, convertsWithTheGivenCodePage) {
    const struct {
        QByteArray bytes;
        int codePage;
        QString expected;
    } cases[] = {
        {"\xD6\xD0\xCE\xC4", CP_GBK, "中文"},          {"\xD6\xD0\xCE\xC4", CP_ANSI, "中文"},
        {"\xA4\xA4\xA4\xE5", CP_BIG5, "中文"},         {"\xC7\xD1\xB1\xDB", CP_EUCKR, "한글"},
        {"\xE4\xB8\xAD\xE6\x96\x87", CP_UTF8, "中文"}, {"abc", 1252, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesToWide(c.bytes.constData(), c.codePage, c.bytes.size()), c.expected)
            << c.codePage;
    }
}

TEST(BytesToWide, convertsExactlyTheCountAndEndsAtTheFirstNul) {
    const char bytes[] = "ab\0cd";
    EXPECT_EQ(BytesToWide(bytes, CP_UTF8, 5), "ab");
    EXPECT_EQ(BytesToWide(bytes + 3, CP_UTF8, 1), "c");
    EXPECT_EQ(BytesToWide(bytes, CP_GBK, 0), "");
    // Starts on the NUL itself, so the "cd" after it is not reached.
    EXPECT_EQ(BytesToWide(bytes + 2, CP_GBK, 3), "");
}

TEST(BytesToWide, takesBackWhatWideToGbkWrote) {
    const QString text = "云雀LOFTER收藏家 & 。…";
    const QByteArray gbk = WideToGbk(text);
    EXPECT_EQ(BytesToWide(gbk.constData(), CP_ANSI, gbk.size()), text);
}

} // namespace
