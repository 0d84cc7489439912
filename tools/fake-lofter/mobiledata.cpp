/*
 * Builds the JSON text that a mobile-theme page embeds in its script. MobileData puts the blog's
 * details and PostView's object into nested layers, serializes them and then escapes the text for
 * its place in HTML. PostView collects the picture addresses once and hands the list to the helper
 * for the post's type.
 */
#include "mobiledata.h"

#include "apppictures.h"
#include "apppost.h"
#include "pictureaddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fakelofter {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonObject PostView(const std::string& base, const Blog& blog, const Post& post) {
    // The page's JSON links the originals, and the copies at the page's sizes.
    const std::vector<AppPicture> pictures =
        AppPictures(base, PicturePaths(blog, post), {"", bigResizeQuery, resizeQuery});
    // The fields common to all types come first. The cast to double loses nothing for a time in
    // milliseconds: whole numbers are exact up to 2^53, about 9.0e15, and present-day times are
    // near 1.7e12.
    QJsonObject view{{"title", Text(post.title)},
                     {"permalink", Text(post.permalink)},
                     {"publishTime", static_cast<double>(post.time)},
                     {"blogId", Text(blog.id)},
                     {"type", AppType(post.type)},
                     {"tagList", TextArray(post.tags)}};
    // Each case adds one object under a key of its own, so a reader can tell the type by which
    // view is there.
    switch (post.type) {
    case PostType::Photo: {
        QJsonObject photo{{"photoLinks", PhotoLinks(pictures)}};
        // An absent caption leaves its key out instead of writing an empty string; photoCaptions
        // below does the same.
        if (post.caption)
            photo["caption"] = Text(*post.caption);
        if (post.photoCaptions)
            photo["photoCaptions"] = JsonText(TextArray(*post.photoCaptions));
        view["photoPostView"] = photo;
        break;
    }
    case PostType::Text:
        view["textPostView"] = QJsonObject{{"content", TextContent(post, pictures)}};
        break;
    case PostType::Answer:
        // The question of an answer post is kept in noticeLinkTitle, the field that PostName also
        // falls back to for an untitled post.
        view["answerPostView"] = QJsonObject{{"questionContent", Text(post.noticeLinkTitle)},
                                             {"images", AnswerImages(pictures)}};
        break;
    case PostType::Video:
        view["videoPostView"] = QJsonObject{{"embed", JsonText(VideoEmbed(pictures))}};
        break;
    }
    return view;
}

} // namespace

std::string MobileData(const std::string& base, const Blog& blog, const Post& post) {
    const QJsonObject blogInfo{
        {"blogName", Text(blog.name)},
        {"blogNickName", Text(blog.title)},
        {"avatarImg", Text(base + "img/" + blog.name + "/avatar.jpg?" + avatarQuery)}};
    QJsonObject postData{{"postView", PostView(base, blog, post)}};
    // The counts sit beside the post, as in a tag's list.
    if (const std::optional<QJsonObject> counts = AppPostCounts(post))
        postData["postCount"] = *counts;
    const QJsonObject data{{"blogInfo", blogInfo}, {"postData", postData}};
    // The key postData occurs at two depths: this outer one wraps just "data", while the inner one
    // holds the post and its counts.
    const QJsonObject root{{"postData", QJsonObject{{"data", data}}}};
    const std::string json = QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
    // "</" inside a script element would end it early; "<\/" is the same text in JSON.
    std::string escaped;
    escaped.reserve(json.size());
    // The test looks at the last character written, so "</p>" becomes "<\/p>" while the slash in
    // "a/b" stays as it is.
    for (const char c : json) {
        if (c == '/' && !escaped.empty() && escaped.back() == '<')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace fakelofter
