/*
 * Reads the app's call for a blog's posts and writes its JSON reply. ParsePostListCall turns the
 * form into a query; PostListReply takes that query along with the blog, already looked up, and
 * sends one page of posts. Errors use the same envelope, with the status in the meta.
 */
#include "postlistcall.h"

#include "appcall.h"
#include "apppost.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fakelofter {

namespace {

constexpr std::size_t pageLimit = 200; // the most posts the service sends in one reply

} // namespace

std::optional<PostListQuery> ParsePostListCall(const std::string& body) {
    const Form form(body);
    const std::string domain = form.value("blogdomain");
    const std::optional<std::size_t> offset = Offset(form);
    if (form.value("method") != "getPostLists" || domain.empty() || !offset)
        return std::nullopt;
    PostListQuery query;
    query.blogName = BlogNameOfDomain(domain);
    query.offset = *offset;
    // pageLimit is both the value for a missing or bad limit and the ceiling for a given one.
    query.limit = Limit(form, pageLimit, pageLimit);
    return query;
}

std::string PostListReply(const std::string& base, const Blog* blog, const PostListQuery& query,
                          const ServeOptions& options, bool signedIn) {
    if (!blog)
        return PostListError(4200);
    // Offsets count from the newest post. With 450 posts and a limit of 200, the replies name 200,
    // then 400, then -1 as the next offset.
    const std::vector<const Post*> posts = NewestFirst(*blog);
    const Page page = PageOf(posts.size(), query.offset, query.limit);
    QJsonArray entries;
    for (std::size_t i = page.first; i < page.end; ++i)
        entries.append(QJsonObject{{"post", AppPost(base, *blog, *posts[i], options, signedIn)}});
    return MetaEnvelope(200, "", QJsonObject{{"posts", entries}, {"offset", page.next}});
}

std::string PostListError(int status) {
    // Any status besides 4200 and 400 gets the "busy" text, 500 among them.
    const char* message = status == 4200  ? "博客不存在"
                          : status == 400 ? "参数错误"
                                          : "服务器繁忙，请稍后再试";
    return MetaEnvelope(status, message, {});
}

} // namespace fakelofter
