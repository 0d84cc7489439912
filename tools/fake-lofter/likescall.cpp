#include "likescall.h"

#include "apppost.h"
#include "postlistcall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fakelofter {

namespace {

constexpr std::size_t pageLimit = 50;   // the most items the service sends in one reply
constexpr std::size_t pageDefault = 20; // what it sends for a missing or bad limit

} // namespace

std::string LikesReply(const AppRequest& request) {
    const Form form(request.body);
    const auto offset = Offset(form);
    const std::string domain = form.value("blogdomain");
    if (form.value("method") != "favorites" || domain.empty() || !offset)
        return PostListError(400);
    const Blog* blog = BlogNamed(request.site, BlogNameOfDomain(domain));
    if (!blog)
        return PostListError(4200);
    if (!blog->likesPublic)
        return MetaOnly(4030, "该博客的喜欢未公开");

    const Page page = PageOf(blog->likes.size(), *offset, Limit(form, pageLimit, pageDefault));
    QJsonArray items;
    for (std::size_t i = page.first; i < page.end; ++i) {
        // Checked when the description was read.
        const PostOfBlog liked = *LikedPost(request.site, blog->likes[i]);
        items.append(QJsonObject{{"post", AppPost(request.base, *liked.blog, *liked.post,
                                                  request.site.options, request.signedIn)}});
    }
    return MetaEnvelope(
        200, "", QJsonObject{{"items", items}, {"count", static_cast<qint64>(blog->likes.size())}});
}

} // namespace fakelofter
