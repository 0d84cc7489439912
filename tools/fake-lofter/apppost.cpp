/*
 * Writes a post as the JSON object the app's calls return. AppPost starts from the summary shared
 * by all views, adds the blog and the fields the post has values for, and ends with the one field
 * that holds the pictures for its type. The picture addresses, the extra's included, use the same
 * queries and the same serving options. Nothing is kept between calls.
 */
#include "apppost.h"

#include "html.h"
#include "pictureaddress.h"

#include <QJsonArray>

namespace fakelofter {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

const AppQueries appQueries{appQuery, appMiddleQuery, appSmallQuery};

// The values are matched by position, and both are bool, so a changed order of fields in AppStores
// would swap them without a compile error.
AppStores Stores(const ServeOptions& options) {
    return {options.apiRetiredRaw, options.apiMarkedOrign};
}

// The post's text, as the archive's noticeLinkTitle stands in for an empty title.
std::string Digest(const Post& post) {
    return "<p>" + Html(post.title.empty() ? post.noticeLinkTitle : post.title) + "</p>";
}

} // namespace

QJsonObject AppBlogInfo(const Blog& blog) {
    // The blog's id is kept as text but sent as a number; std::stoll throws when the text does not
    // begin with one or it does not fit.
    return QJsonObject{{"blogId", static_cast<qint64>(std::stoll(blog.id))},
                       {"blogName", Text(blog.name)},
                       {"blogNickName", Text(blog.title)}};
}

QJsonObject AppPostSummary(const Blog& blog, const Post& post) {
    return QJsonObject{
        {"id", static_cast<qint64>(PostId(post))},
        {"blogId", static_cast<qint64>(std::stoll(blog.id))},
        {"permalink", Text(post.permalink)},
        {"title", Text(post.title)},
        {"digest", Text(Digest(post))},
        {"type", AppType(post.type)},
        {"publishTime", static_cast<qint64>(post.time)},
        {"tagList", TextArray(post.tags)},
    };
}

std::vector<AppPicture> AppCallPictures(const std::string& base, const Blog& blog, const Post& post,
                                        const ServeOptions& options) {
    return AppPictures(base, PicturePaths(blog, post), appQueries, Stores(options));
}

// The other counts are derived from the heat and cut to whole numbers: 100 gives 50, 25 and 12. A
// heat that is set to 0 still yields an object, with zeros.
std::optional<QJsonObject> AppPostCounts(const Post& post) {
    if (!post.hot)
        return std::nullopt;
    return QJsonObject{{"postHot", static_cast<qint64>(*post.hot)},
                       {"favoriteCount", static_cast<qint64>(*post.hot / 2)},
                       {"reblogCount", static_cast<qint64>(*post.hot / 4)},
                       {"responseCount", static_cast<qint64>(*post.hot / 8)}};
}

QJsonObject AppPost(const std::string& base, const Blog& blog, const Post& post,
                    const ServeOptions& options, bool signedIn) {
    const std::vector<AppPicture> pictures = AppCallPictures(base, blog, post, options);
    QJsonObject entry = AppPostSummary(blog, post);
    entry["blogInfo"] = AppBlogInfo(blog);
    // Without a heat the key is left out altogether, rather than sent as null or zeros.
    if (const std::optional<QJsonObject> counts = AppPostCounts(post))
        entry["postCount"] = *counts;
    if (post.caption)
        entry["caption"] = Text(*post.caption);
    if (post.photoCaptions)
        entry["photoCaptions"] = JsonText(TextArray(*post.photoCaptions));
    // All three must hold: the caller is signed in, the post has an extra, and that extra is
    // marked as bought. The mark belongs to the post, not to a caller, so any signed-in caller
    // sees a bought extra. Its pictures go only here, not into the field chosen by type below.
    if (signedIn && post.extra && post.extra->bought) {
        const std::vector<AppPicture> extra =
            AppPictures(base, ExtraPicturePaths(blog, post), appQueries, Stores(options));
        entry["returnContent"] = QJsonArray{QJsonObject{{"images", JsonText(PhotoLinks(extra))},
                                                        {"content", Text(post.extra->content)}}};
    }
    // The app's interface nests these lists as JSON texts, not as JSON.
    switch (post.type) {
    case PostType::Photo:
        entry["photoLinks"] = JsonText(PhotoLinks(pictures));
        break;
    case PostType::Text:
        // This is HTML, already a string, so it does not pass through JsonText as the other three
        // do.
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
