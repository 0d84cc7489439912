/*
 * Builds the form body of the listing call and turns its JSON reply into an AppPage. The reader
 * checks the reply from the outside in: status first, then the posts array, then each post. The
 * page's kind changes only as far as these checks get, so a caller has to look at it before using
 * the posts or the next offset.
 */
#include "sites/appreply.h"

#include "sites/jsontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

constexpr int STATUS_OK = 200;

} // namespace

QByteArray AppListRequestBody(const QString& blogDomain, qint64 offset) {
    return "method=getPostLists&offset=" + QByteArray::number(offset) +
           "&limit=" + QByteArray::number(APP_PAGE_SIZE) +
           "&blogdomain=" + QUrl::toPercentEncoding(blogDomain);
}

AppPage ReadAppPage(const QByteArray& reply, bool withVideos) {
    AppPage page;
    const QJsonObject root = QJsonDocument::fromJson(reply).object();
    const QJsonValue status =
        root.value(QLatin1String("meta")).toObject().value(QLatin1String("status"));
    // Text that is not JSON parses to an empty object and ends here too, with kind still
    // NotAnswer.
    if (!status.isDouble())
        return page;
    page.status = status.toInt();
    if (page.status == APP_STATUS_NO_BLOG) {
        page.kind = AppPage::NoBlog;
        return page;
    }
    const QJsonObject response = root.value(QLatin1String("response")).toObject();
    if (page.status != STATUS_OK) {
        page.kind = AppPage::Failed;
        return page;
    }
    const QJsonValue posts = response.value(QLatin1String("posts"));
    if (!posts.isArray())
        return page;
    page.kind = AppPage::Posts;
    page.nextOffset = WholeNumber(response.value(QLatin1String("offset")), -1);
    for (const QJsonValue& entry : posts.toArray()) {
        const QJsonObject post = entry.toObject().value(QLatin1String("post")).toObject();
        // Read before the permalink check, so even a post that is left out can supply the
        // nickname.
        if (page.blogNickName.isEmpty())
            page.blogNickName = post.value(QLatin1String("blogInfo"))
                                    .toObject()
                                    .value(QLatin1String("blogNickName"))
                                    .toString();
        AppPost read = ReadAppPost(post, withVideos);
        if (!read.permalink.isEmpty())
            page.posts.append(std::move(read));
    }
    return page;
}
