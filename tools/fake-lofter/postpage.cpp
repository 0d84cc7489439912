/*
 * Writes a post's page in the theme of its blog. PostPage lays down the frame with the avatar and
 * the archive link, ThemedPost picks the function that writes the post itself, and Neighbour adds
 * links to the posts on either side. The themes differ mainly in where and how they state the
 * picture addresses, while name, text and date come from shared helpers.
 */
#include "pages.h"

#include "html.h"
#include "mobiledata.h"
#include "pictureaddress.h"

#include <ctime>

namespace fakelofter {

namespace {

std::string Date(std::int64_t milliseconds) {
    // The division drops the milliseconds, and the conversion is in UTC, so the date does not
    // depend on the machine's time zone. For example, 1700000000000 becomes 1700000000 seconds and
    // the text "2023-11-14".
    const std::time_t seconds = milliseconds / 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// The result is never empty: an untitled post takes its notice link's title, and without that the
// word for "untitled".
std::string PostName(const Post& post) {
    if (!post.title.empty())
        return post.title;
    return post.noticeLinkTitle.empty() ? "无题" : post.noticeLinkTitle;
}

// The post's text below its pictures: a text post's own HTML, a photo post's caption, or its
// name.
std::string PostText(const Post& post) {
    // These tests ask whether the field is set, not whether it has text, so a set but empty
    // content still wins over the caption. Both are HTML already and go in unchanged; the plain
    // name needs Html.
    if (post.content)
        return *post.content;
    if (post.caption)
        return *post.caption;
    return "<p>" + Html(PostName(post)) + "</p>";
}

std::string AvatarAddress(const std::string& base, const Blog& blog) {
    const std::string path = "img/" + blog.name + "/avatar.jpg";
    // On legacy blogs the avatar comes from today's host too, which keeps it apart from the post's
    // own pictures on the retired one.
    return (blog.theme == Theme::Legacy ? PictureHostAddress(base, path) : base + path) + "?" +
           avatarQuery;
}

// The first picture of a neighbouring post, as the page's "more posts" strip shows it. Old pages
// show small copies from today's host, so only the post's own pictures stand on the retired one.
std::string Neighbour(const std::string& base, const Blog& blog, std::size_t index,
                      const char* label) {
    // An index past the end gives an empty string, so PostPage can ask for the post after the last
    // one without a check.
    if (index >= blog.posts.size())
        return {};
    const Post& post = blog.posts[index];
    std::string out =
        "<li><a href=\"" + Html(base + blog.name + "/post/" + post.permalink) + "\">" + label;
    // A neighbour without pictures is linked by its label and name alone.
    if (!post.pictures.empty()) {
        // Outside the legacy theme this is the 500x0 copy, on bigimg and mobile pages as well. It
        // belongs to another post, so it must not be counted among this post's pictures.
        const std::string address = blog.theme == Theme::Legacy
                                        ? PictureHostAddress(base, PicturePath(blog, post, 0)) +
                                              "?imageView&thumbnail=164x164"
                                        : PagePictureAddress(base, blog, post, 0);
        out += "<img src=\"" + Html(address) + "\" />";
    }
    return out + Html(PostName(post)) + "</a></li>\n";
}

std::string ClassicPost(const std::string& base, const Blog& blog, const Post& post) {
    // The order of the parts matters to whoever cuts out the content area: the opening div, then
    // the date link ending in /view", then the pictures, and last the nctitle div. A picture moved
    // before the link or after nctitle would fall outside that area.
    std::string out = "<div class=\"content\">\n<div class=\"date\"><a href=\"" +
                      Html(base + blog.name + "/") + "view\">" + Date(post.time) +
                      "</a></div>\n<h2>" + Html(post.title) + "</h2>\n";
    for (std::size_t i = 0; i < post.pictures.size(); ++i)
        out += "<div class=\"pic\"><a class=\"img imgclasstag\" imggroup=\"gall\" href=\"#\">"
               "<img src=\"" +
               Html(PagePictureAddress(base, blog, post, i)) + "\" /></a></div>\n";
    return out + PostText(post) + "\n</div>\n<div class=\"nctitle\">热度(" +
           std::to_string(post.pictures.size()) + ")</div>\n";
}

std::string BigImgPost(const std::string& base, const Blog& blog, const Post& post) {
    std::string out = "<div class=\"m-postdtl\">\n<div class=\"date\">" + Date(post.time) +
                      "</div>\n<h2>" + Html(post.title) + "</h2>\n";
    for (std::size_t i = 0; i < post.pictures.size(); ++i) {
        // The address ends with "?" so that both copies can append their query to it: the large
        // one for bigimgsrc, the page's own for src.
        const std::string address = base + PicturePath(blog, post, i) + "?";
        out += "<div class=\"pic\"><a class=\"imgclasstag\" bigimgsrc=\"" +
               Html(address + bigResizeQuery) +
               "\" bigimgwidth=\"1680\" bigimgheight=\"1120\" href=\"#\"><img src=\"" +
               Html(address + resizeQuery) + "\" /></a></div>\n";
    }
    // The number shown as the post's heat is its count of pictures, as on the classic page.
    return out + PostText(post) + "\n</div>\n<div class=\"hot\">热度(" +
           std::to_string(post.pictures.size()) + ")</div>\n";
}

std::string MobilePost(const std::string& base, const Blog& blog, const Post& post) {
    // Outside the script there is just the title and a loading text. MobileData's text goes in
    // without Html, because entities are not decoded inside a script element and would spoil the
    // JSON; it has already broken up any "</".
    return "<div id=\"app\" class=\"m-mobile\"><h2>" + Html(post.title) +
           "</h2><p>正在加载...</p></div>\n<script>window.__initialize_data__ = " +
           MobileData(base, blog, post) + ";</script>\n";
}

// Pages of the old layout load every second picture lazily, from "data-src".
std::string LegacyPost(const std::string& base, const Blog& blog, const Post& post) {
    std::string out = "<div class=\"postinner\">\n<h2>" + Html(post.title) + "</h2>\n";
    for (std::size_t i = 0; i < post.pictures.size(); ++i) {
        // The address is escaped once here and then used as it stands in both attributes.
        const std::string address =
            Html(RetiredHostAddress(base, PicturePath(blog, post, i)) + "?" + resizeQuery);
        // Indexes 1, 3 and so on repeat the address in data-src next to src. Of four pictures, the
        // second and fourth name it twice, so a reader that collects both attributes meets
        // duplicates.
        out += "<p><img src=\"" + address + "\"" +
               (i % 2 ? " data-src=\"" + address + "\"" : std::string()) + " /></p>\n";
    }
    return out + PostText(post) + "\n<div class=\"info\">" + Date(post.time) + "</div>\n</div>\n";
}

std::string ThemedPost(const std::string& base, const Blog& blog, const Post& post) {
    switch (blog.theme) {
    case Theme::Classic:
        // Classic is handled by the return after the switch, which also gives the function a
        // result on every path.
        break;
    case Theme::BigImg:
        return BigImgPost(base, blog, post);
    case Theme::Mobile:
        return MobilePost(base, blog, post);
    case Theme::Legacy:
        return LegacyPost(base, blog, post);
    }
    return ClassicPost(base, blog, post);
}

} // namespace

std::string PostPage(const std::string& base, const Blog& blog, std::size_t index) {
    // The index is not checked here, so the caller must pass one below blog.posts.size().
    const Post& post = blog.posts[index];
    const std::string home = Html(base + blog.name + "/");
    // The page's title uses PostName and so has text even for an untitled post, whereas the h2
    // inside the theme shows the bare title and may be empty.
    std::string page = Head(PostName(post) + " - " + blog.title) +
                       "<body class=\"post\">\n<div class=\"g-hd\"><a href=\"" + home +
                       "\"><img src=\"" + Html(AvatarAddress(base, blog)) +
                       "\" class=\"avatar\" /></a>\n<a href=\"" + home +
                       "view\">归档</a></div>\n<div class=\"m-post\">\n" +
                       ThemedPost(base, blog, post) + "<ul class=\"m-more\">\n";
    // The first post has no earlier neighbour. At the other end, index 2 of three posts asks for
    // index 3, and Neighbour returns nothing.
    if (index > 0)
        page += Neighbour(base, blog, index - 1, "上一篇");
    page += Neighbour(base, blog, index + 1, "下一篇");
    return page + "</ul>\n</div>\n</body>\n</html>\n";
}

} // namespace fakelofter
