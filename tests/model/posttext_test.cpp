#include "model/posttext.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    const char* html;
    QStringList captions;
    int pictures;
    const char* text;
};

class PlainPostTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PlainPostTextTest, KeepsLinesMarksPicturesAndDropsTheMarkup) {
    const TextCase& c = GetParam();
    const PostText text{QString::fromUtf8(c.html), {}, c.captions, c.pictures};
    EXPECT_EQ(PlainPostText(text), QString::fromUtf8(c.text));
}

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

} // namespace
