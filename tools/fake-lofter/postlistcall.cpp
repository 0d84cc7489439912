#include "postlistcall.h"

#include "apppictures.h"
#include "html.h"
#include "pictureaddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <charconv>

namespace fakelofter {

namespace {

const std::string domainSuffix = ".lofter.com";
constexpr std::size_t pageLimit = 200; // the most posts the service sends in one reply

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

std::optional<std::size_t> Count(const QString& text) {
    const std::string digits = text.toStdString();
    std::size_t value = 0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    if (digits.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::string Reply(int status, const char* message, const QJsonObject& response) {
    const QJsonObject root{{"meta", QJsonObject{{"status", status}, {"msg", message}}},
                           {"response", response}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

// The post's text, as the archive's noticeLinkTitle stands in for an empty title.
std::string Digest(const Post& post) {
    return "<p>" + Html(post.title.empty() ? post.noticeLinkTitle : post.title) + "</p>";
}

QJsonObject PostEntry(const std::string& base, const Blog& blog, const Post& post,
                      const ServeOptions& options) {
    const std::vector<AppPicture> pictures =
        AppPictures(base, blog, post, {appQuery, appMiddleQuery, appSmallQuery},
                    {options.apiRetiredRaw, options.apiMarkedOrign});
    const qint64 blogId = std::stoll(blog.id);
    QJsonObject entry{
        {"id", static_cast<qint64>(PostId(post))},
        {"blogId", blogId},
        {"permalink", Text(post.permalink)},
        {"title", Text(post.title)},
        {"digest", Text(Digest(post))},
        {"type", AppType(post.type)},
        {"publishTime", static_cast<qint64>(post.time)},
        {"blogInfo", QJsonObject{{"blogId", blogId},
                                 {"blogName", Text(blog.name)},
                                 {"blogNickName", Text(blog.title)}}},
    };
    // The app's interface nests these lists as JSON texts, not as JSON.
    switch (post.type) {
    case PostType::Photo:
        entry["photoLinks"] = JsonText(PhotoLinks(pictures));
        break;
    case PostType::Text:
        entry["content"] = TextContent(post, pictures);
        break;
    case PostType::Answer:
        entry["images"] = JsonText(AnswerImages(pictures));
        break;
    case PostType::Video:
        entry["embed"] = JsonText(VideoEmbed(pictures));
        break;
    }
    return QJsonObject{{"post", entry}};
}

} // namespace

std::optional<PostListQuery> ParsePostListCall(const std::string& body) {
    const QUrlQuery form(Text(body));
    const auto value = [&form](const char* key) {
        return form.queryItemValue(key, QUrl::FullyDecoded);
    };
    const std::string domain = value("blogdomain").toStdString();
    const std::optional<std::size_t> offset =
        form.hasQueryItem("offset") ? Count(value("offset")) : std::optional<std::size_t>(0);
    if (value("method") != "getPostLists" || domain.empty() || !offset)
        return std::nullopt;
    PostListQuery query;
    if (domain.size() > domainSuffix.size() && domain.ends_with(domainSuffix))
        query.blogName = domain.substr(0, domain.size() - domainSuffix.size());
    query.offset = *offset;
    const auto limit = Count(value("limit"));
    if (limit && *limit > 0)
        query.limit = std::min(*limit, pageLimit);
    return query;
}

std::string PostListReply(const std::string& base, const Blog* blog, const PostListQuery& query,
                          const ServeOptions& options) {
    if (!blog)
        return PostListError(4200);
    const std::vector<const Post*> posts = NewestFirst(*blog);
    const std::size_t first = std::min(query.offset, posts.size());
    const std::size_t end = std::min(posts.size(), first + query.limit);
    QJsonArray entries;
    for (std::size_t i = first; i < end; ++i)
        entries.append(PostEntry(base, *blog, *posts[i], options));
    const qint64 next = end < posts.size() ? static_cast<qint64>(end) : -1;
    return Reply(200, "", QJsonObject{{"posts", entries}, {"offset", next}});
}

std::string PostListError(int status) {
    const char* message = status == 4200  ? "博客不存在"
                          : status == 400 ? "参数错误"
                                          : "服务器繁忙，请稍后再试";
    return Reply(status, message, {});
}

} // namespace fakelofter
