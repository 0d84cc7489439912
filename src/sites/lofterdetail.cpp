/*
 * Fetches one post by its blog and post numbers and reads the reply into an AppPost. The two steps
 * are separate: FetchPostDetail returns the page with any failure in it, and ReadPostDetail works
 * on the reply's bytes alone.
 */
#include "sites/lofterdetail.h"

#include "settings/moresettings.h"
#include "sites/interfaceclient.h"

#include <QJsonArray>

namespace {

const QString detailPath = QStringLiteral("/oldapi/post/detail.api");

} // namespace

ServicePage FetchPostDetail(const ST_MORESETTINGS& settings, const PostNumbers& post,
                            const ServiceFetch& fetch) {
    const InterfaceClient client(AppInterfaceBase(settings),
                                 std::chrono::milliseconds(settings.apiIntervalMs), fetch);
    return client.fetch(detailPath, "targetblogid=" + QByteArray::number(post.blogId) +
                                        "&postid=" + QByteArray::number(post.postId));
}

std::optional<AppPost> ReadPostDetail(const QByteArray& reply, bool withVideos) {
    const InterfaceReply read = ReadInterfaceReply(reply);
    if (read.kind != InterfaceReply::Answered)
        return std::nullopt;
    // A missing or empty "posts" does not fail here: Qt gives an undefined value for each absent
    // step, so the chain ends in an empty object, and the test of id and permalink decides.
    const QJsonObject post = read.body.value(QLatin1String("posts"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QLatin1String("post"))
                                 .toObject();
    AppPost detail = ReadAppPost(post, withVideos);
    if (detail.id == 0 || detail.permalink.isEmpty())
        return std::nullopt;
    return detail;
}
