/*
 * Assembles the site's small HTML pages as strings. Each function starts with Head, which receives
 * the page's title, then appends a body and the closing tags. Nothing is kept between calls, so a
 * page depends on the arguments alone. Addresses used as link targets pass through Html on their
 * way into attributes.
 */
#include "pages.h"

#include "html.h"

namespace fakelofter {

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

std::string LoginPage(const std::string& base) {
    return Head("登录 - LOFTER") + "<body class=\"login\">\n<p>这个博客只对登录用户开放。</p>\n" +
           "<p><a href=\"" + Html(base) + "login\">登录 LOFTER</a></p>\n</body>\n</html>\n";
}

std::string SignedInPage(const std::string& base, const Site& site) {
    std::string page = Head("已登录 - LOFTER") + "<body class=\"login\">\n<p>已登录。</p>\n<ul>\n";
    // One link per blog, to its archive at NAME/view; a site without blogs gives an empty list.
    for (const Blog& blog : site.blogs) {
        page += "<li><a href=\"" + Html(base + blog.name + "/view") + "\">" + Html(blog.title) +
                "</a></li>\n";
    }
    return page + "</ul>\n</body>\n</html>\n";
}

std::string LikesPage(const std::string& base) {
    return Head("我的喜欢") + "<body class=\"like\">\n<div class=\"g-hd\"><a href=\"" + Html(base) +
           "\">LOFTER</a></div>\n<div class=\"m-like\" id=\"like\">正在加载...</div>\n</body>\n"
           "</html>\n";
}

std::string RateLimitPage(const std::string& base) {
    return Head("访问过于频繁 - LOFTER") +
           "<body class=\"limit\">\n<p>访问过于频繁，请稍后再试。</p>\n<p><a href=\"" + Html(base) +
           "\">返回 LOFTER</a></p>\n</body>\n</html>\n";
}

// The location serves as both link target and visible text, so it goes through Html twice, once
// for each place.
std::string RedirectPage(const std::string& location) {
    return Head("302 Found") + "<body>\n<p><a href=\"" + Html(location) + "\">" + Html(location) +
           "</a></p>\n</body>\n</html>\n";
}

std::string ErrorPage(int status) {
    return Head(std::to_string(status) + " - LOFTER") + "<body>\n<p>" +
           (status == 404   ? "页面不存在。"
            : status >= 500 ? "服务器出错了。"
                            : "禁止访问。") +
           "</p>\n</body>\n</html>\n";
}

} // namespace fakelofter
