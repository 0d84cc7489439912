// The text of a post page, for albums listed without it.
#include "sites/lofterposttext.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PageCase {
    const char* name;
    const char* page;
    int pictureCount;
    const char* expectedText; // as the text file shows it
    QStringList expectedTags;
};

void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class PostPageText : public testing::TestWithParam<PageCase> {};

TEST_P(PostPageText, IsWhatThePostSays) {
    const PageCase& c = GetParam();
    const std::optional<PostText> text =
        LofterPostPageText(QString::fromUtf8(c.page), c.pictureCount, QStringLiteral("山水"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(PlainPostText(*text), QString::fromUtf8(c.expectedText));
    EXPECT_EQ(text->tags, c.expectedTags);
}

INSTANTIATE_TEST_SUITE_P(
    Themes, PostPageText,
    testing::Values(
        // The date link and the title heading stand in the area; the avatar, the neighbours and
        // the area's scripts are no part of the post.
        PageCase{"ClassicArea",
                 R"(<div class="head"><img src="a.jpg"><h2>博客</h2></div>
<div class="content"><div class="date"><a href="https://ink.lofter.com/view">2023-11-15</a></div>
<h2><a href="https://ink.lofter.com/post/1_2">山水</a></h2>
<div class="pic"><img src="https://imglf3.lf127.net/img/x/1.jpg"></div>
<div class="pic"><img src="https://imglf3.lf127.net/img/x/2.jpg"></div>
<p>雨后&amp;晴<br>换行</p><script>var s = "<p>不是文字</p>";</script><!-- <p>注释</p> -->
<p>第二段</p></div><div class="nctitle">热度(3)</div>
<div class="content"><p>下一篇</p></div>)",
                 2,
                 "[图片1]\n\n[图片2]\n\n雨后&晴\n换行\n\n第二段",
                 {}},
        // A heading that is not the title is the post's own.
        PageCase{"ClassicHeadingOfTheText",
                 R"(<div class="content"><a href="/view">2023-11-15</a><h3>前言</h3><p>正文</p>
</div><div class="nctitle">)",
                 0,
                 "前言\n\n正文",
                 {}},
        // The post view has the interface's fields: a photo post's caption, its pictures'
        // captions as a JSON text, and its tags.
        PageCase{
            "MobilePhotoPost",
            R"(<script>window.__initialize_data__ = {"postData":{"data":{"postData":{"postView":{"title":"山水","tagList":["水墨","#山"],"photoPostView":{"caption":"<p>雨后<\/p>","photoCaptions":"[\"远山\",\"\"]","photoLinks":[{"orign":"https://imglf3.lf127.net/img/x/1.jpg"},{"orign":"https://imglf3.lf127.net/img/x/2.jpg"}]}}}}}};</script>)",
            2,
            "雨后\n\n[图片1] 远山\n\n[图片2]",
            {"水墨", "#山"}},
        PageCase{
            "MobileTextPost",
            R"(<script>window.__initialize_data__ = {"postData":{"data":{"postData":{"postView":{"textPostView":{"content":"<p>旅行<\/p><p><img src=\"https://imglf3.lf127.net/img/x/1.jpg\"><\/p><p>完<\/p>"}}}}}};</script>)",
            1,
            "旅行\n\n[图片1]\n\n完",
            {}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(PostPageText, IsUnknownForThemesThatShowThePostElsewhere) {
    const QString bigImagePage = QStringLiteral(
        R"(<div class="post"><a bigimgsrc="https://imglf3.lf127.net/img/x/1.jpg"><img src="s.jpg"></a><p>雨后</p></div>)");
    EXPECT_FALSE(LofterPostPageText(bigImagePage, 1, QStringLiteral("山水")).has_value());
    EXPECT_FALSE(LofterPostPageText(QString(), 0, QString()).has_value());
}

// Markup without end costs no more than reading it once, and gives what stands before the cut.
TEST(PostPageText, ReadsDeepAndCutMarkup) {
    const QString deep = QStringLiteral("<div class=\"content\"><a href=\"/view\"></a><p>开头") +
                         QStringLiteral("<div>").repeated(10000) + QStringLiteral("深处<b");
    const std::optional<PostText> text = LofterPostPageText(deep, 0, QStringLiteral("山水"));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(PlainPostText(*text), QStringLiteral("开头\n\n深处"));
}

// A mobile page whose data cannot be read holds a text that is not known: not whole, not absent.
TEST(PostPageText, UnreadableMobileDataIsATextNotReadWhole) {
    const QString page = QStringLiteral(
        "<script>window.__initialize_data__ = {\"postData\": {\"data\": {\"postData\": "
        "{\"postView\": {\"textPostView\": {\"content\": \"<p>半");
    const std::optional<PostText> text = LofterPostPageText(page, 0, QStringLiteral("山水"));
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->whole);
    EXPECT_FALSE(LofterPostPageText(QStringLiteral("<p>别的主题</p>"), 0, {}).has_value());
}

} // namespace
