/*
 * Checks the conversion of a post's HTML into plain text with numbered picture marks. A table
 * covers line breaks, pictures, captions and broken markup; the tests after it cover size, and the
 * flag that tells whether the text was read to its end. That flag is false when the markup breaks
 * off inside a tag, and also when the post was already marked as incomplete.
 */
#include "model/posttext.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    // Becomes part of the test's name, so GoogleTest allows only letters and digits here and wants
    // each one different.
    const char* name;
    const char* html;
    // Matched to the pictures by position: an empty caption leaves the bare mark, and surplus
    // captions are dropped.
    QStringList captions;
    // The post's total. Pictures without an <img> in the text get their marks after it: three
    // pictures and no tag give three marks at the end.
    int pictures;
    const char* text;
};

class PlainPostTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PlainPostTextTest, KeepsLinesMarksPicturesAndDropsTheMarkup) {
    const TextCase& c = GetParam();
    const PostText text{QString::fromUtf8(c.html), {}, c.captions, c.pictures};
    EXPECT_EQ(PlainPostText(text), QString::fromUtf8(c.text));
}

// A closed paragraph followed by another leaves a blank line between them, while <br/> or a <p>
// after an unclosed one only starts a new line. A "<" counts as a tag only if a tag can start
// there, so "a<-b" is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainPostTextTest,
    testing::Values(TextCase{"ParagraphsAndBreaks",
                             "<p>第一段<br/>第二行</p>\n<p><b>粗</b>体&nbsp;&amp;&lt;x&gt;</p>",
                             {},
                             0,
                             "第一段\n第二行\n\n粗体 &<x>"},
                    TextCase{"PicturesInTheTextWithTheirCaptions",
                             "<p>看：</p><p><img src=\"a.jpg\"></p><p>然后</p><img src=\"b.jpg\"/>",
                             {"海", "山"},
                             2,
                             "看：\n\n[图片1] 海\n\n然后\n\n[图片2] 山"},
                    TextCase{"APhotoPostsPicturesFollowItsCaption",
                             "<p>一组照片</p>",
                             {"一", ""},
                             3,
                             "一组照片\n\n[图片1] 一\n\n[图片2]\n\n[图片3]"},
                    TextCase{"MoreCaptionsThanPictures", "", {"一", "二", "三"}, 1, "[图片1] 一"},
                    TextCase{"ATagCutShort", "<p>完整</p><p>半<a href=\"x", {}, 0, "完整\n\n半"},
                    TextCase{"EveryReferenceAndLooseAmpersands",
                             "<p id=\"p1\">&quot;引&quot; &middot; caf&eacute; &#x4e2d;&#39;s</p>"
                             "<p>&bogus; a & b &amp c</p>",
                             {},
                             0,
                             "\"引\" · café 中's\n\n&bogus; a & b &amp c"},
                    TextCase{"ALessThanThatOpensNoTagIsText",
                             "<p>1 < 2 <3 a<-b</p><p>后</p>",
                             {},
                             0,
                             "1 < 2 <3 a<-b\n\n后"},
                    TextCase{"ParagraphsNeverClosed", "<p>一<p>二<div>三", {}, 0, "一\n二\n三"},
                    TextCase{"NoText", "", {}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Nesting costs nothing: the markup is read tag by tag, never as a tree.
TEST(PlainPostText, DeepAndLongMarkupIsReadWhole) {
    const QString deep =
        QString("<div>").repeated(10000) + "深" + QString("</div>").repeated(10000);
    EXPECT_EQ(PlainPostText({deep, {}, {}, 0}), QStringLiteral("深"));
    const QString longText = QStringLiteral("<p>字</p>").repeated(1000000);
    EXPECT_EQ(PlainPostText({longText, {}, {}, 0}).count(u'字'), 1000000);
}

// A tag cut short ends the text where a browser ends it; the text says it was not read whole.
TEST(PlainPostText, TellsWhetherTheTextWasReadWhole) {
    bool whole = false;
    EXPECT_EQ(PlainPostText({QStringLiteral("<p>一</p><p>二</p>"), {}, {}, 0}, &whole),
              QStringLiteral("一\n\n二"));
    EXPECT_TRUE(whole);
    EXPECT_EQ(PlainPostText({QStringLiteral("<p>一</p><p>二<a href=\"x"), {}, {}, 0}, &whole),
              QStringLiteral("一\n\n二"));
    EXPECT_FALSE(whole);
    // There is no markup here that could be cut short, so the false can only come from the post's
    // own flag.
    PostText unread;
    unread.whole = false;
    PlainPostText(unread, &whole);
    EXPECT_FALSE(whole);
}

// Ten megabytes of text with references and loose ampersands come out whole.
TEST(PlainPostText, ALongTextWithLooseAmpersandsIsKeptWhole) {
    const QString paragraph = QStringLiteral("<p>字&amp;字 & &bogus; 字</p>");
    // A QString unit takes two bytes: the paragraph has 26 units, or 52 bytes, which makes 201649
    // paragraphs for ten megabytes.
    const int paragraphs = 10 * 1024 * 1024 / int(paragraph.size() * 2);
    bool whole = false;
    const QString text = PlainPostText({paragraph.repeated(paragraphs), {}, {}, 0}, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(text.count(QStringLiteral("字&字 & &bogus; 字")), paragraphs);
}

} // namespace
