/*
 * Checks the turning of titles into file names. CleanFileName decodes HTML entities, removes
 * characters a file name may not hold, and trims spaces and dots at the ends. When its last
 * argument is true, a name that ends up empty or too long is replaced by "pic" and the number, or
 * by the local time. Both functions change the string they are given.
 */
#include "model/filename.h"

#include "support/qstringprinter.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

struct TextCase {
    QString input;
    QString expected;
};

// Each entity is replaced in its own pass over the whole text. "&amp;lt;" becomes "&lt;" in the
// "&amp;" pass and "<" in a later one, while the "&quot;" pass is already over when "&amp;quot;"
// is decoded.
TEST(DecodeHtmlEntities, decodesTheSevenEntitiesInTheirOrder) {
    const TextCase cases[] = {
        {"a&quot;b&amp;c&lt;d&gt;e&nbsp;f&hellip;g&#39;h", "a\"b&c<d>e f\u2026g'h"},
        // Decoded twice when its step comes after "&amp;", once when before it.
        {"&amp;lt;", "<"},
        {"&amp;quot;", "&quot;"},
        {"&amp;amp;", "&amp;"},
        {"&amp;#39;", "'"},
        {"&nbsp;", " "},
        {"&copy;&#40;&#x27;", "&copy;&#40;&#x27;"},
        {"&QUOT;", "&QUOT;"},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        DecodeHtmlEntities(text);
        EXPECT_EQ(text, c.expected) << c.input.toStdString();
    }
}

// A name that is only dots from the start turns into full-width dots; otherwise dots at the ends
// are dropped. Without the fallback the result may be empty, which callers must expect.
TEST(CleanFileName, makesAFileNameWithoutFallback) {
    const TextCase cases[] = {
        {"..", "\u3002\u3002"},
        {".", "\u3002"},
        {"", ""},
        {"  a     b  ", "a b"},
        {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij"},
        {"a\r\nb\ac", "abc"},
        {"a\tb", "a_b"},
        {"..a.b..", "a.b"},
        {". a .", "a"},
        {"a. .", "a"},
        {". .a", "a"},
        // Dots that only become the whole name after the removal are not saved.
        {"?..", ""},
        {"&lt;title&gt;", "title"},
        {"&nbsp;&nbsp;a&nbsp;", "a"},
        {"\u3000全角\u3000", "全角"},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        CleanFileName(text, 0, false);
        EXPECT_EQ(text, c.expected) << c.input.toStdString();
    }
}

// Only the control character itself goes: of an escape sequence, the printable rest such as "[31m"
// stays.
TEST(CleanFileName, removesControlCharactersAndKeepsTheTabAsUnderscore) {
    const TextCase cases[] = {
        // C0, DEL and C1 at both ends of their ranges; the neighbours outside them stay.
        {"\u0001a\u001f \u007f~\u0080\u009f\u00a0\u00a1b", "a ~\u00a0\u00a1b"},
        {QString("a") + QChar(0) + "b", "ab"},
        {"\u001b[31m红\u001b[0m\u009b2J", "[31m红[0m2J"},
        {"a\tb\u000bc", "a_bc"},
        // Spaces and dots that the removal lays bare at the ends go as well.
        {" \u0001 a \u0002", "a"},
        {"\u0001..\u0002", ""},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        CleanFileName(text, 0, false);
        EXPECT_EQ(text, c.expected) << c.input.toStdString();
    }
}

// 999 units are still kept; 1000 are replaced as a whole, not cut.
TEST(CleanFileName, fallsBackToPicAndTheNumber) {
    const TextCase cases[] = {
        {"???", "pic7"},
        {"  ", "pic7"},
        {QString(1000, u'x'), "pic7"},
        {QString(999, u'x'), QString(999, u'x')},
        {"..", "\u3002\u3002"},
        {"\u001b\u007f\u0085", "pic7"},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        CleanFileName(text, 7, true);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(CleanFileName, fallsBackToTheLocalTime) {
    const QDateTime before = QDateTime::currentDateTime();
    QString text = "|||";
    CleanFileName(text, CLEAN_FALLBACK_TIME, true);
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_EQ(text.size(), 14);
    const QDateTime stamped = QDateTime::fromString(text, QStringLiteral("yyyyMMddHHmmss"));
    ASSERT_TRUE(stamped.isValid()) << text.toStdString();
    // The name holds whole seconds, so the comparison drops the milliseconds, which could
    // otherwise put the stamp before the start.
    EXPECT_GE(stamped.toSecsSinceEpoch(), before.toSecsSinceEpoch());
    EXPECT_LE(stamped.toSecsSinceEpoch(), after.toSecsSinceEpoch());
}

} // namespace
