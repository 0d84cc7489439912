/*
 * Hands literal post pages to LofterPostPictures and compares the addresses it returns, including
 * their order, repeats and exact spelling. The page constants show one post of three pictures in
 * different markup, and the table suites check which copy of each picture every form yields.
 * Smaller pages written into the tables cover single rules: where the content area ends, which
 * copy wins, which pictures belong to the site and not the post, and what damaged pages give. The
 * last test ignores copy and scheme and requires the same files from all the constants.
 */
#include "sites/lofterpostpictures.h"

#include "support/qstringprinter.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One post of three pictures as each kind of theme shows it. Its files:
// imglf3.lf127.net/img/c2t5bGFyaw/1.jpg, imglf4.lf127.net/img/c2t5bGFyaw/2.png and
// imglf.lf127.net/img/c2t5bGFyaw/3.jpg.

constexpr const char* classicPage = R"(<html><body>
<div class="head"><img src="https://imglf6.lf127.net/img/YXZh/face.jpg?imageView&thumbnail=64x64"></div>
<div class="content"><a href="https://skylark.lofter.com/post/1a2b_3c4d/view"></a>
<a bigimgsrc="https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=1680x0"><img src="https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=500x0"></a>
<a bigimgsrc="https://imglf4.lf127.net/img/c2t5bGFyaw/2.png?imageView&thumbnail=1680x0"><img src="https://imglf4.lf127.net/img/c2t5bGFyaw/2.png?imageView&thumbnail=500x0"></a>
<a bigimgsrc="https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=1680x0"><img src="https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=500x0"></a>
</div><div class="nctitle">下一篇</div>
<div class="content"><a href="https://skylark.lofter.com/post/1a2b_5e6f/view"></a>
<img src="https://imglf3.lf127.net/img/bmV4dA/9.jpg?imageView&thumbnail=500x0"></div>
</body></html>)";

// Has neither a content area nor an end marker. Each picture appears twice, as a 1680 copy in
// bigimgsrc and a 500 copy in src, and the larger is expected. The avatar has no bigimgsrc and so
// does not show up.
constexpr const char* bigImagePage = R"(<html><body>
<div class="blog-header"><img src="https://imglf6.lf127.net/img/YXZh/face.jpg?imageView&thumbnail=64x64"></div>
<div class="post"><div class="pic">
<a class="imgclasstag" bigimgwidth="1680" bigimgsrc="https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=1680x0"><img src="https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=500x0"></a>
<a class="imgclasstag" bigimgwidth="1680" bigimgsrc="https://imglf4.lf127.net/img/c2t5bGFyaw/2.png?imageView&thumbnail=1680x0"><img src="https://imglf4.lf127.net/img/c2t5bGFyaw/2.png?imageView&thumbnail=500x0"></a>
<a class="imgclasstag" bigimgwidth="1680" bigimgsrc="https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=1680x0"><img src="https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=500x0"></a>
</div></div></body></html>)";

// Each picture hides its address differently: behind an inline placeholder in src, in a
// single-quoted data-original, and in a lazysrc without scheme whose 800 copy beats the 500 one in
// src. The alt text "1 > 0" checks that a bracket inside quotes does not end the tag. The avatar's
// address has no thumbnail size, so only its class gives it away.
constexpr const char* lazyPage = R"(<html><body>
<img class="blog-avatar" src="https://imglf6.lf127.net/img/YXZh/face.jpg">
<div class="photo"><img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" alt="1 > 0" data-src="https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=1680x0"></div>
<div class="photo"><img class="lazy" data-original='https://imglf4.lf127.net/img/c2t5bGFyaw/2.png'></div>
<div class="photo"><img src="https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=500x0" lazysrc="//imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=800x0"></div>
</body></html>)";

// A title with a brace and escaped quotes in it; a script after the block.
constexpr const char* mobilePhotoPage = R"(<html><body><script>
window.__initialize_data__ = {"blogInfo":{"avatarImg":"https://imglf6.lf127.net/img/YXZh/face.jpg"},"postData":{"data":{"postData":{"postView":{"title":"{ \"}\" }","photoPostView":{"photoLinks":[{"orign":"https:\/\/imglf3.lf127.net\/img\/c2t5bGFyaw\/1.jpg?imageView&thumbnail=1680x0","small":"https:\/\/imglf3.lf127.net\/img\/c2t5bGFyaw\/1.jpg?imageView&thumbnail=164y164"},{"orign":"https://imglf4.lf127.net/img/c2t5bGFyaw/2.png"},{"orign":"https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}]}}}}}};
</script><script>var later = {};</script></body></html>)";

// No semicolon after the block.
constexpr const char* mobileTextPage = R"(<html><body><script>
window.__initialize_data__={"postData":{"data":{"postData":{"postView":{"textPostView":{"content":"<p>旅行<\/p><p><img class=\"pic\" src=\"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg\" data-src=\"x\"><\/p><p><img src='https://imglf4.lf127.net/img/c2t5bGFyaw/2.png'><img src=\"https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg\"><\/p>"}}}}}}
</script></body></html>)";

// Keeps its pictures in "images" under answerPostView, where a photo post has "photoLinks" under
// photoPostView; the entries use the same orign field.
constexpr const char* mobileAnswerPage = R"(<html><body><script>
window.__initialize_data__ = {"postData":{"data":{"postData":{"postView":{"answerPostView":{"images":[{"orign":"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg"},{"orign":"https://imglf4.lf127.net/img/c2t5bGFyaw/2.png"},{"orign":"https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}]}}}}}};
</script></body></html>)";

// The old store names the picture host in the first part of the path. Rewriting moves it into the
// host name, so a path that begins /imglf3/img/ becomes /img/ on the host imglf3, while the query
// is kept.
constexpr const char* legacyClassicPage =
    R"(<div class="content"><a href="http://skylark.lofter.com/post/1a2b_3c4d/view"></a>
<img src="http://nos.netease.com/imglf3/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=500x0"><img src="http://nos.netease.com/imglf4/img/c2t5bGFyaw/2.png"><img src="http://nos.netease.com/imglf/img/c2t5bGFyaw/3.jpg">
</div><div class="nctitle">)";

// No content area here, so the pictures are found by their hosts. The avatar has no telling class;
// its 64x64 thumbnail is what excludes it. The third picture is already on the newer host, but
// with plain http.
constexpr const char* legacyThemePage =
    R"(<img src="http://nos.netease.com/imglf6/img/YXZh/face.jpg?imageView&thumbnail=64x64">
<div class="post"><img src="http://nos.netease.com/imglf3/img/c2t5bGFyaw/1.jpg"><img src="http://nos.netease.com/imglf4/img/c2t5bGFyaw/2.png"><img src="http://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"></div>)";

struct PageCase {
    const char* name;
    // A std::string rather than a pointer, because some pages are joined from pieces when the
    // tables are built.
    std::string page;
    // Empty when the page must yield no picture; an empty string inside it stands for an address
    // that was cut but keeps its place.
    QStringList expected;
};

// GoogleTest finds this by argument lookup; a failure then shows the case's name instead of the
// whole page.
void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

// Carries no state of its own: the suites below all feed the one test that follows, and each table
// shows up under its own prefix.
class PostPictures : public testing::TestWithParam<PageCase> {};

TEST_P(PostPictures, ListsThePostsPictures) {
    EXPECT_EQ(LofterPostPictures(QString::fromStdString(GetParam().page)), GetParam().expected);
}

// Becomes the last part of the test's name, so a case name may hold only letters, digits and
// underscores and must be unique within its table.
std::string CaseName(const testing::TestParamInfo<PageCase>& info) {
    return info.param.name;
}

// In a content area the pictures are listed as they stand: a repeated address appears twice, and
// one cut by the end of the page leaves an empty entry behind the whole ones. Tidying trims the
// spaces, adds https to an address without scheme and rewrites the old store's host, but keeps the
// query x=1. An area in which no picture is found does not end the search; the lazy loading
// attributes are read next.
INSTANTIATE_TEST_SUITE_P(
    Classic, PostPictures,
    testing::Values(
        // Neither the avatar before the area nor the next post after it; the 500 px copies.
        PageCase{"OnlyTheContentArea",
                 classicPage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=500x0",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png?imageView&thumbnail=500x0",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=500x0"}},
        PageCase{
            "DoublesAndACutAddressAreKept",
            R"(<div class="content"><a href="x/view"><img src="https://imglf3.lf127.net/img/a/1.jpg"><img src="https://imglf3.lf127.net/img/a/1.jpg"><img src="https://imglf3.lf127.net/img/a/2.jp)",
            {"https://imglf3.lf127.net/img/a/1.jpg", "https://imglf3.lf127.net/img/a/1.jpg", ""}},
        PageCase{
            "AddressesAreTidied",
            R"(<div class="content"><a href="x/view"><img src=" //nos.netease.com/imglf/img/a/1.jpg?x=1 ">)",
            {"https://imglf.lf127.net/img/a/1.jpg?x=1"}},
        // The end of the area alone marks a classic page: from the link to the end.
        PageCase{
            "OnlyTheEndMarker",
            R"(<img src="before"><a href="x/view"><img src="a"><p class="nctitle"><img src="after">)",
            {"a"}},
        // Every theme links the archive: that link alone is no content area.
        PageCase{"OnlyTheArchiveLink",
                 R"(<a href="x/view"><img src="https://example.com/a.jpg"></a>)",
                 {}},
        // "content-wrap" holds the marker too.
        PageCase{
            "AnAreaWithoutPicturesGivesWay",
            R"(<div class="content-wrap"><img data-src="https://imglf3.lf127.net/img/a/1.jpg"></div>)",
            {"https://imglf3.lf127.net/img/a/1.jpg"}}),
    CaseName);

// Here copies of one file are merged, unlike in a content area. For 1.jpg the sizes 500, 1680 and
// 800 arrive in that order: 1680 wins and moves into the first place, ahead of 2.jpg, although it
// came after it. Scheme and the host's letter case do not count in the comparison, yet the winner
// keeps its own spelling. An address without a thumbnail size is the file itself and beats 1680,
// and the old store's address must be rewritten before comparing or the two would count as
// different files.
INSTANTIATE_TEST_SUITE_P(
    BigImages, PostPictures,
    testing::Values(
        PageCase{"TheLargeCopies",
                 bigImagePage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=1680x0",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png?imageView&thumbnail=1680x0",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=1680x0"}},
        PageCase{
            "TheLargerCopyTakesTheFirstPlace",
            R"(<a bigimgsrc="http://imglf3.lf127.net/img/a/1.jpg?imageView&thumbnail=500x0"></a>
<a bigimgsrc='https://imglf3.lf127.net/img/a/2.jpg'></a>
<a bigimgsrc="https://IMGLF3.lf127.net/img/a/1.jpg?imageView&thumbnail=1680x0"></a>
<a bigimgsrc="https://imglf3.lf127.net/img/a/1.jpg?imageView&thumbnail=800x0"></a>)",
            {"https://IMGLF3.lf127.net/img/a/1.jpg?imageView&thumbnail=1680x0",
             "https://imglf3.lf127.net/img/a/2.jpg"}},
        // The same file once its old address is rewritten.
        PageCase{"TheFileItselfIsLargerThanAnyThumbnail",
                 R"(<a bigimgsrc="http://nos.netease.com/imglf3/img/a/1.jpg"></a>
<a bigimgsrc="https://imglf3.lf127.net/img/a/1.jpg?imageView&thumbnail=1680x0"></a>)",
                 {"https://imglf3.lf127.net/img/a/1.jpg"}}),
    CaseName);

// Small thumbnails are taken for icons. The larger side decides, and 200 is still too small:
// 64x64, 200x0 and 120y120 go, while 0x240 and 201x0 stay. The class is compared without regard to
// case and may stand before or after the address. A picture host must be the whole host name, so
// neither a path containing imglf3 nor a host that merely begins like a picture host passes. Plain
// links and srcset are not read, and the nosdn addresses come back unchanged, http included.
INSTANTIATE_TEST_SUITE_P(
    HostedPictures, PostPictures,
    testing::Values(
        PageCase{"LazyLoadingAttributes",
                 lazyPage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=1680x0",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg?imageView&thumbnail=800x0"}},
        PageCase{"AvatarsLogosAndIconsAreLeftOut",
                 R"(<header><img id="logo" src="https://imglf3.lf127.net/img/a/logo.png"></header>
<img src="https://imglf3.lf127.net/img/a/face.jpg" class="Blog-Avatar">
<img data-src="https://imglf3.lf127.net/img/a/heart.png" class="icon-heart">
<img class="site-banner" src="https://imglf3.lf127.net/img/a/banner.jpg">
<img src="https://imglf3.lf127.net/img/a/t1.jpg?imageView&thumbnail=64x64">
<img src="https://imglf3.lf127.net/img/a/t2.jpg?imageView&thumbnail=200x0">
<img src="https://imglf3.lf127.net/img/a/t3.jpg?imageView&thumbnail=120y120">
<img class="photo" src="https://imglf3.lf127.net/img/a/1.jpg">
<img src="https://imglf3.lf127.net/img/a/2.jpg?imageView&thumbnail=0x240">
<img src="https://imglf3.lf127.net/img/a/3.jpg?imageView&thumbnail=201x0">)",
                 {"https://imglf3.lf127.net/img/a/1.jpg",
                  "https://imglf3.lf127.net/img/a/2.jpg?imageView&thumbnail=0x240",
                  "https://imglf3.lf127.net/img/a/3.jpg?imageView&thumbnail=201x0"}},
        PageCase{"OnlyPictureHostsInSourceAttributes",
                 R"(<img src="https://example.com/imglf3/a/0.jpg">
<a href="https://imglf3.lf127.net/img/a/link.jpg">link</a>
<img srcset="https://imglf3.lf127.net/img/a/set.jpg 2x">
<img src="https://imglf3.lf127.net.example.com/img/a/fake.jpg">
<img src='https://imglf5.nosdn0.127.net/img/a/1.jpg'>
<img data-lazy-src="http://imglf4.nosdn.127.net/img/a/2.jpg">
<img src="https://imglf.lf127.net/img/a/3.jpg">)",
                 {"https://imglf5.nosdn0.127.net/img/a/1.jpg",
                  "http://imglf4.nosdn.127.net/img/a/2.jpg",
                  "https://imglf.lf127.net/img/a/3.jpg"}}),
    CaseName);

// The photo page's title holds braces and escaped quotes, so counting braces without regard to
// strings would end the block too early. From each link the orign address is taken, not the small
// copy, and JSON's escaped slashes are undone. The avatar in blogInfo lies outside the post and is
// not listed. In the text post the pictures come from the HTML inside the JSON, with either kind
// of quote, and the data-src of "x" does not displace the real src.
INSTANTIATE_TEST_SUITE_P(
    Mobile, PostPictures,
    testing::Values(
        PageCase{"PhotoPost",
                 mobilePhotoPage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=1680x0",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}},
        PageCase{"TextPost",
                 mobileTextPage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}},
        PageCase{"AnswerPost",
                 mobileAnswerPage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}}),
    CaseName);

// The rewritten addresses turn to https along with their new host. The theme page's third picture
// was never on the old store, so nothing is rewritten and its http stays. The classic page's first
// picture keeps its 500 thumbnail query.
INSTANTIATE_TEST_SUITE_P(
    LegacyStore, PostPictures,
    testing::Values(
        PageCase{"ClassicPage",
                 legacyClassicPage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg?imageView&thumbnail=500x0",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png",
                  "https://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}},
        PageCase{"ThemePage",
                 legacyThemePage,
                 {"https://imglf3.lf127.net/img/c2t5bGFyaw/1.jpg",
                  "https://imglf4.lf127.net/img/c2t5bGFyaw/2.png",
                  "http://imglf.lf127.net/img/c2t5bGFyaw/3.jpg"}}),
    CaseName);

// The blog's header picture in the title link: full size, on the picture host.
constexpr const char* headerPicture =
    R"(<h1 class="title"><a class="hdimg img" href="/"><img src="https://imglf5.lf127.net/img/YXZh/header.jpg"></a></h1>)";

// Neither the size nor the class of the header picture tells it from a post's picture; its place
// inside a link to the home page does. It is left out within a title, within the content area and
// in a home link outside any title, even with the tag written IMG. A title followed by a link to a
// post loses nothing. When title and link are never closed the picture stays, so a missing end tag
// cannot swallow the rest of the page.
INSTANTIATE_TEST_SUITE_P(
    BlogHeader, PostPictures,
    testing::Values(
        PageCase{"TitleLinkOfAThemedPage",
                 std::string(headerPicture) + R"(<div class="post">
<img src="https://imglf3.lf127.net/img/a/1.jpg"><img src="https://imglf3.lf127.net/img/a/2.jpg"></div>)",
                 {"https://imglf3.lf127.net/img/a/1.jpg", "https://imglf3.lf127.net/img/a/2.jpg"}},
        PageCase{"TitleLinkInsideTheContentArea",
                 R"(<div class="content-wrap">)" + std::string(headerPicture) +
                     R"(<a href="x/view"></a><img src="https://imglf3.lf127.net/img/a/1.jpg">
<p class="nctitle">)",
                 {"https://imglf3.lf127.net/img/a/1.jpg"}},
        PageCase{"HomeLinkOutsideATitle",
                 R"(<a href='/'><IMG src="https://imglf5.lf127.net/img/YXZh/header.jpg"></a>
<img src="https://imglf3.lf127.net/img/a/1.jpg">)",
                 {"https://imglf3.lf127.net/img/a/1.jpg"}},
        // A title without a picture keeps the page as it is.
        PageCase{
            "PostTitleInAnH1",
            R"(<h1>标题</h1><a href="/post/1"><img src="https://imglf3.lf127.net/img/a/1.jpg"></a>)",
            {"https://imglf3.lf127.net/img/a/1.jpg"}},
        PageCase{"UnclosedTitle",
                 R"(<h1><a href="/"><img src="https://imglf3.lf127.net/img/a/1.jpg">)",
                 {"https://imglf3.lf127.net/img/a/1.jpg"}}),
    CaseName);

// What a cut costs depends on where the page keeps its pictures. A content area whose only address
// is cut gives nothing, and in bigimgsrc or data-src the cut address is dropped while the whole
// one before it stays. A cut data block gives nothing at all, even though its first address is
// complete, because the JSON no longer parses. In the block of another shape a text stands for a
// list, a number for a text and a list for an object; each is passed over.
INSTANTIATE_TEST_SUITE_P(
    Broken, PostPictures,
    testing::Values(
        PageCase{"EmptyPage", "", {}},
        PageCase{"CutInTheContentArea",
                 R"(<div class="content"><a href="x/view"><img src="https://imglf3.lf)",
                 {}},
        PageCase{
            "CutInABigImageAttribute",
            R"(<a bigimgsrc="https://imglf3.lf127.net/img/a/1.jpg"></a><a bigimgsrc="https://imglf4.lf12)",
            {"https://imglf3.lf127.net/img/a/1.jpg"}},
        PageCase{
            "CutInASourceAttribute",
            R"(<img data-src="https://imglf3.lf127.net/img/a/1.jpg"><img data-src="https://imglf4.lf127.net/img/a/2.)",
            {"https://imglf3.lf127.net/img/a/1.jpg"}},
        PageCase{"AStrayQuoteCostsOneTagOnly",
                 R"(<a href="x""><img src="https://imglf3.lf127.net/img/a/1.jpg"></a>)",
                 {"https://imglf3.lf127.net/img/a/1.jpg"}},
        PageCase{
            "CutInTheDataBlock",
            R"(<script>window.__initialize_data__ = {"postData":{"data":{"postData":{"postView":{"photoPostView":{"photoLinks":[{"orign":"https://imglf3.lf127.net/img/a/1.jpg"},{"orign":"https://imgl)",
            {}},
        PageCase{
            "DataBlockThatIsNoJson",
            R"(<script>window.__initialize_data__ = {postData: {data: {postData: {postView: {photoPostView: {photoLinks: [{orign: 'https://imglf3.lf127.net/img/a/1.jpg'}]}}}}}};</script>)",
            {}},
        PageCase{
            "DataBlockOfAnotherShape",
            R"(<script>window.__initialize_data__ = {"postData":{"data":{"postData":{"postView":{"photoPostView":{"photoLinks":"https://imglf3.lf127.net/img/a/1.jpg"},"textPostView":{"content":7},"answerPostView":[{"orign":"https://imglf3.lf127.net/img/a/2.jpg"}]}}}}};</script>)",
            {}}),
    CaseName);

// A picture store's name of each file: host and path, whatever the copy and scheme.
QStringList FilesOf(const QStringList& addresses) {
    QStringList files;
    // Order and repeats are kept, so comparing two results also compares the sequence of the
    // pictures.
    for (const QString& address : addresses) {
        const QUrl url(address);
        // Leaving out scheme and query makes the 500 copy over http and the 1680 copy over https
        // of one picture come out as the same text.
        files.append(url.host() + url.path());
    }
    return files;
}

// The classic page sets the standard, and every other form must give its files in the same order.
// Which copy each form yields may differ, 500 here and 1680 or 800 there; the tables above settle
// that.
TEST(PostPicturesOfThemes, GiveTheFilesOfTheClassicPage) {
    const QStringList classicFiles = FilesOf(LofterPostPictures(QString::fromUtf8(classicPage)));
    // If the classic page gave nothing, any theme that also gave nothing would match it, so the
    // test stops here unless all three files are found.
    ASSERT_EQ(classicFiles.size(), 3);
    const struct {
        const char* name;
        const char* page;
    } themes[] = {
        {"big images", bigImagePage},        {"lazy loading", lazyPage},
        {"mobile photo", mobilePhotoPage},   {"mobile text", mobileTextPage},
        {"mobile answer", mobileAnswerPage}, {"legacy classic", legacyClassicPage},
        {"legacy theme", legacyThemePage},
    };
    for (const auto& theme : themes) {
        // All themes fail at the same line, so the trace tells which one it was; the loop goes on
        // to the others after a failure.
        SCOPED_TRACE(theme.name);
        EXPECT_EQ(FilesOf(LofterPostPictures(QString::fromUtf8(theme.page))), classicFiles);
    }
}

} // namespace
