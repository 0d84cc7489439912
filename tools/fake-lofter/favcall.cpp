#include "favcall.h"

#include "apppost.h"
#include "scriptobjects.h"

#include <QJsonObject>

namespace fakelofter {

namespace {

constexpr std::int64_t mostItems = 100; // the most items the service sends in one reply

// The post as the web's call gives it: the app's post object, the user being signed in, with
// the bean's empty properties as null.
QJsonObject FavPost(const std::string& base, const Site& site, const PostOfBlog& liked) {
    QJsonObject post = AppPost(base, *liked.blog, *liked.post, site.options, true);
    post["blogPageUrl"] = QString::fromStdString(base + liked.blog->name + "/");
    for (const char* field : {"caption", "content", "photoLinks", "photoCaptions"}) {
        if (!post.contains(field))
            post[field] = QJsonValue::Null;
    }
    return post;
}

} // namespace

std::optional<FavQuery> ParseFavCall(const std::string& body) {
    const auto call = ParseRemoteCall(body);
    if (!call || call->scriptName != "PostBean" || call->methodName != "getFavTrackItem" ||
        call->params.size() != 2)
        return std::nullopt;
    const auto count = NumberParam(call->params[0]);
    const auto offset = NumberParam(call->params[1]);
    if (!count || *count < 1 || *count > mostItems || !offset || *offset < 0)
        return std::nullopt;
    return FavQuery{static_cast<std::size_t>(*count), static_cast<std::size_t>(*offset), *call};
}

std::string FavReply(const std::string& base, const Site& site, const Me& me,
                     const FavQuery& query) {
    ScriptObjects objects;
    std::string script = remoteReplyHead;
    std::string items;
    for (std::size_t i = query.offset; i < me.likes.size() && i < query.offset + query.count; ++i) {
        // Checked when the description was read.
        const PostOfBlog liked = *LikedPost(site, me.likes[i]);
        items += (items.empty() ? "" : ",") +
                 objects.reference(QJsonObject{{"post", FavPost(base, site, liked)}});
        script += objects.take();
    }
    return script + RemoteCallback(query.call, "[" + items + "]");
}

} // namespace fakelofter
