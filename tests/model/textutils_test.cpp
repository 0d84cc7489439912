#include "model/textutils.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Consuming removes the text up to and including the start marker, but not the piece found or its
// end marker. Without another start marker the rest stays as it is, so a loop can end on the empty
// result.
TEST(ExtractBetween, consumingWalksFromOneStartMarkerToTheNext) {
    QString page = "<head><title>One</title><title>Two</title></head>";
    EXPECT_EQ(ExtractBetween(page, "<title>", "</title>", EXTRACT_CONSUME), "One");
    EXPECT_EQ(page, "One</title><title>Two</title></head>");
    EXPECT_EQ(ExtractBetween(page, "<title>", "</title>", EXTRACT_CONSUME), "Two");
    EXPECT_EQ(ExtractBetween(page, "<title>", "</title>", EXTRACT_CONSUME), "");
    EXPECT_EQ(page, "Two</title></head>");
}

// Consuming moves past "[" even if "]" is missing and nothing is returned; only EXTRACT_TO_END
// hands out the rest.
TEST(ExtractBetween, missingEndMarker) {
    const struct {
        unsigned options;
        QString result;
        QString source;
    } cases[] = {
        {0, "", "a[bc"},
        {EXTRACT_TO_END, "bc", "a[bc"},
        {EXTRACT_CONSUME, "", "bc"},
        {EXTRACT_CONSUME | EXTRACT_TO_END, "bc", "bc"},
    };
    for (const auto& c : cases) {
        QString source = "a[bc";
        EXPECT_EQ(ExtractBetween(source, "[", "]", c.options), c.result) << c.options;
        EXPECT_EQ(source, c.source) << c.options;
    }
}

TEST(ExtractBetween, missingStartMarkerLeavesTheSourceAlone) {
    for (unsigned options :
         {0u, unsigned(EXTRACT_CONSUME), unsigned(EXTRACT_CONSUME | EXTRACT_TO_END)}) {
        QString source = "a]b";
        EXPECT_EQ(ExtractBetween(source, "[", "]", options), "");
        EXPECT_EQ(source, "a]b");
    }
}

TEST(ExtractBetween, endMarkerBeforeTheStartMarkerIsNotSeen) {
    QString source = "x]y[z]";
    EXPECT_EQ(ExtractBetween(source, "[", "]", 0), "z");
    EXPECT_EQ(source, "x]y[z]");
}

// The result is where the marker began, whether or not the marker is removed too: the status line
// with its line break has 17 characters. -1 means not found, and the text is unchanged.
TEST(SkipPast, dropsTheTextBeforeTheMarker) {
    QString headers = "HTTP/1.1 200 OK\r\nContent-Length: 42\r\n";
    EXPECT_EQ(SkipPast("Content-Length:", true, headers), 17);
    EXPECT_EQ(headers, " 42\r\n");

    QString text = "abcabc";
    EXPECT_EQ(SkipPast("ca", false, text), 2);
    EXPECT_EQ(text, "cabc");

    EXPECT_EQ(SkipPast("Content-length:", true, text), -1);
    EXPECT_EQ(text, "cabc");
}

TEST(CutAt, keepsTheTextBeforeTheMarker) {
    QString text = "http://a.lofter.com/post/1d_2";
    // The position of the marker is also the length of the text that is left.
    EXPECT_EQ(CutAt("post/", text), 20);
    EXPECT_EQ(text, "http://a.lofter.com/");
    EXPECT_EQ(CutAt("post/", text), -1);
    EXPECT_EQ(text, "http://a.lofter.com/");
}

TEST(CountOf, countsWithoutOverlap) {
    EXPECT_EQ(CountOf("aaaa", "aa"), 2);
    EXPECT_EQ(CountOf("aaa", "aa"), 1);
    EXPECT_EQ(CountOf("a;b;c", ";"), 2);
    EXPECT_EQ(CountOf("abc", ";"), 0);
    EXPECT_EQ(CountOf("", ";"), 0);
}

// Returns the number of separators. With none the list is empty and does not hold the whole text,
// so callers must handle that case themselves.
TEST(SplitText, givesCountPlusOnePiecesKeepingEmptyOnes) {
    const struct {
        QString text;
        QString separator;
        qsizetype count;
        QStringList pieces;
    } cases[] = {
        {"a;b;", ";", 2, {"a", "b", ""}},
        {";;", ";", 2, {"", "", ""}},
        {"x<>y<>>z", "<>", 2, {"x", "y", ">z"}},
        {"ab", ";", 0, {}},
        {"", ";", 0, {}},
    };
    for (const auto& c : cases) {
        // Shows that old contents of the list are thrown away, even when nothing is split.
        QStringList pieces = {"left over"};
        EXPECT_EQ(SplitText(c.text, c.separator, pieces), c.count);
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
    }
}

// Each pair works on the result of the one before, so two names cannot be swapped: "AB" becomes
// "BB" and then "AA". An empty search text is skipped, but its replacement still counts: in "X||b"
// the "b" gets "3".
TEST(ReplaceList, appliesThePairsOneAfterAnother) {
    const struct {
        QString target;
        QString find;
        QString replace;
        QString expected;
    } cases[] = {
        {"A", "A|B", "B|C", "C"},
        {"AB", "A|B", "B|A", "AA"},
        {"x_y z", "_| ", "-|", "x-yz"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aXbX", "X||b", "1|2|3", "a131"},
        // The counts of "|" differ: the lists are taken whole.
        {"A|B A B", "A|B", "C", "C A B"},
        {"abc", "", "x|y", "abc"},
        {"abc", "ABC", "x", "abc"},
    };
    for (const auto& c : cases) {
        QString target = c.target;
        ReplaceList(target, c.find, c.replace);
        EXPECT_EQ(target, c.expected) << c.target.toStdString();
    }
}

TEST(DecodeUnicodeEscapes, decodesFourDigitEscapes) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"\\u4e2d文", "中文"},
        {"x\\u4E2Dy\\u0041", "x中yA"},
        {"\\ud83d\\ude00!", "\U0001F600!"},
        {"no escape \\U4e2d", "no escape \\U4e2d"},
        {"ab\\u12", "ab12"},
        {"a\\u", "a"},
        // Blanks, a sign and "0x" are read as the C library reads them.
        {"\\u 41xyz", "Ayz"},
        {"\\u0x41z", "Az"},
        {"\\u4e!!", "N"},
        // Four characters that read as nothing, or as 0, stay; no NUL is put in.
        {"\\uzzzzq", "zzzzq"},
        {"\\u0000a", "0000a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUnicodeEscapes(c.text), c.expected) << c.text.toStdString();
}

} // namespace
