/*
 * Answers the phone app's call for one post by finding the blog by its number and then the post
 * within that blog alone, so a post id sent with another blog's id gets 4404.
 */
#include "detailcall.h"

#include "appcall.h"
#include "apppost.h"

#include <QJsonArray>
#include <QJsonObject>

namespace fakelofter {

namespace {

const Blog* BlogNumbered(const Site& site, std::uint64_t id) {
    for (const Blog& blog : site.blogs) {
        // Blog ids are stored as text; std::stoull throws on one that does not start with a
        // number, so ids here must be numeric.
        if (std::stoull(blog.id) == id)
            return &blog;
    }
    return nullptr;
}

const Post* PostNumbered(const Blog& blog, std::uint64_t id) {
    for (const Post& post : blog.posts) {
        if (static_cast<std::uint64_t>(PostId(post)) == id)
            return &post;
    }
    return nullptr;
}

} // namespace

std::string DetailReply(const AppRequest& request) {
    const Site& site = request.site;
    const Form form(request.body);
    const auto blogId = Count(form.value("targetblogid"));
    const auto postId = Count(form.value("postid"));
    const Blog* blog = blogId ? BlogNumbered(site, *blogId) : nullptr;
    // Null after any failed step, so one test covers them all.
    const Post* post = blog && postId ? PostNumbered(*blog, *postId) : nullptr;
    if (!post)
        return MetaEnvelope(4404, "内容不存在", {});
    if (post->isPrivate)
        return MetaEnvelope(4403, "内容不可见", {});
    const QJsonArray posts{
        QJsonObject{{"post", AppPost(request.base, *blog, *post, site.options, request.signedIn)}}};
    return MetaEnvelope(200, "", QJsonObject{{"posts", posts}});
}

} // namespace fakelofter
