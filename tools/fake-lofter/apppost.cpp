#include "apppost.h"

#include "html.h"
#include "pictureaddress.h"

#include <QJsonArray>

namespace fakelofter {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The post's text, as the archive's noticeLinkTitle stands in for an empty title.
std::string Digest(const Post& post) {
    return "<p>" + Html(post.title.empty() ? post.noticeLinkTitle : post.title) + "</p>";
}

} // namespace

QJsonObject AppBlogInfo(const Blog& blog) {
    return QJsonObject{{"blogId", static_cast<qint64>(std::stoll(blog.id))},
                       {"blogName", Text(blog.name)},
                       {"blogNickName", Text(blog.title)}};
}

QJsonObject AppPostSummary(const Blog& blog, const Post& post) {
    QJsonArray tags;
    for (const std::string& tag : post.tags)
        tags.append(Text(tag));
    return QJsonObject{
        {"id", static_cast<qint64>(PostId(post))},
        {"blogId", static_cast<qint64>(std::stoll(blog.id))},
        {"permalink", Text(post.permalink)},
        {"title", Text(post.title)},
        {"digest", Text(Digest(post))},
        {"type", AppType(post.type)},
        {"publishTime", static_cast<qint64>(post.time)},
        {"tagList", tags},
    };
}

std::vector<AppPicture> AppCallPictures(const std::string& base, const Blog& blog, const Post& post,
                                        const ServeOptions& options) {
    return AppPictures(base, blog, post, {appQuery, appMiddleQuery, appSmallQuery},
                       {options.apiRetiredRaw, options.apiMarkedOrign});
}

QJsonObject AppPost(const std::string& base, const Blog& blog, const Post& post,
                    const ServeOptions& options) {
    const std::vector<AppPicture> pictures = AppCallPictures(base, blog, post, options);
    QJsonObject entry = AppPostSummary(blog, post);
    entry["blogInfo"] = AppBlogInfo(blog);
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
    return entry;
}

} // namespace fakelofter
