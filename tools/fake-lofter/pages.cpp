#include "pages.h"

#include <ctime>

namespace fakelofter {

const char* const resizeQuery = "imageView&thumbnail=500x0&quality=96&stripmeta=0";

namespace {

std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html>\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
           "<script type=\"text/javascript\">var _ntes_nacc = \"lofter\"; "
           "if (window.top !== window.self) { window.top.location = window.location; }</script>\n"
           "<title>" +
           Html(title) + "</title>\n</head>\n";
}

std::string Date(std::int64_t milliseconds) {
    const std::time_t seconds = milliseconds / 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string PostName(const Post& post) {
    if (!post.title.empty())
        return post.title;
    return post.noticeLinkTitle.empty() ? "无题" : post.noticeLinkTitle;
}

// The first picture of a neighbouring post, as the page's "more posts" strip shows it.
std::string Neighbour(const std::string& base, const Blog& blog, std::size_t index,
                      const char* label) {
    if (index >= blog.posts.size())
        return {};
    const Post& post = blog.posts[index];
    std::string out =
        "<li><a href=\"" + Html(base + blog.name + "/post/" + post.permalink) + "\">" + label;
    if (!post.pictures.empty())
        out += "<img src=\"" + Html(PagePictureAddress(base, blog, post, 0)) + "\" />";
    return out + Html(PostName(post)) + "</a></li>\n";
}

} // namespace

std::string PagePictureAddress(const std::string& base, const Blog& blog, const Post& post,
                               std::size_t index) {
    return base + PicturePath(blog, post, index) + "?" + resizeQuery;
}

std::string ArchivePage(const std::string& base, const Blog& blog) {
    const std::string home = Html(base + blog.name + "/");
    return Head("归档 - " + blog.title) +
           "<body class=\"archive\">\n<div class=\"g-hd\"><a class=\"logo\" href=\"" + Html(base) +
           "\">LOFTER</a>\n<a class=\"blog\" href=\"" + home + "\">" + Html(blog.title) +
           "</a></div>\n<div class=\"m-fbar\"><a class=\"follow\" href=\"" + Html(base) +
           "control?act=follow&amp;blogId=" + blog.id +
           "\" target=\"_blank\">关注</a></div>\n"
           "<div class=\"g-bd\"><div class=\"m-archive\" id=\"archive\">正在加载...</div></div>\n"
           "<script type=\"text/javascript\">window.archive = {blogName: \"" +
           blog.name + "\", pageSize: 50};</script>\n</body>\n</html>\n";
}

std::string PostPage(const std::string& base, const Blog& blog, std::size_t index) {
    const Post& post = blog.posts[index];
    const std::string home = Html(base + blog.name + "/");
    std::string page = Head(PostName(post) + " - " + blog.title) +
                       "<body class=\"post\">\n<div class=\"g-hd\"><a href=\"" + home +
                       "\"><img src=\"" + Html(base + "img/" + blog.name + "/avatar.jpg?") +
                       "imageView&amp;thumbnail=64x64\" class=\"avatar\" /></a>\n<a href=\"" +
                       home + "view\">归档</a></div>\n<div class=\"m-post\">\n" +
                       "<div class=\"content\">\n<div class=\"date\"><a href=\"" + home +
                       "view\">" + Date(post.time) + "</a></div>\n<h2>" + Html(post.title) +
                       "</h2>\n";
    for (std::size_t i = 0; i < post.pictures.size(); ++i)
        page += "<div class=\"pic\"><a class=\"img imgclasstag\" imggroup=\"gall\" href=\"#\">"
                "<img src=\"" +
                Html(PagePictureAddress(base, blog, post, i)) + "\" /></a></div>\n";
    page += "<p>" + Html(PostName(post)) + "</p>\n</div>\n<div class=\"nctitle\">热度(" +
            std::to_string(post.pictures.size()) + ")</div>\n<ul class=\"m-more\">\n";
    if (index > 0)
        page += Neighbour(base, blog, index - 1, "上一篇");
    page += Neighbour(base, blog, index + 1, "下一篇");
    return page + "</ul>\n</div>\n</body>\n</html>\n";
}

std::string LoginPage(const std::string& base) {
    return Head("登录 - LOFTER") + "<body class=\"login\">\n<p>这个博客只对登录用户开放。</p>\n" +
           "<p><a href=\"" + Html(base) + "login\">登录 LOFTER</a></p>\n</body>\n</html>\n";
}

std::string SignedInPage(const std::string& base, const Site& site) {
    std::string page = Head("已登录 - LOFTER") + "<body class=\"login\">\n<p>已登录。</p>\n<ul>\n";
    for (const Blog& blog : site.blogs) {
        page += "<li><a href=\"" + Html(base + blog.name + "/view") + "\">" + Html(blog.title) +
                "</a></li>\n";
    }
    return page + "</ul>\n</body>\n</html>\n";
}

std::string ErrorPage(int status) {
    return Head(std::to_string(status) + " - LOFTER") + "<body>\n<p>" +
           (status == 404 ? "页面不存在。" : "禁止访问。") + "</p>\n</body>\n</html>\n";
}

} // namespace fakelofter
