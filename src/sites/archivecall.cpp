#include "sites/archivecall.h"

#include "model/codepages.h"
#include "model/htmlentities.h"
#include "net/bodydecoding.h"
#include "net/urlparse.h"
#include "sites/jsontext.h"
#include "sites/remotecall.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A script string's text as a title shows it: HTML tags dropped, their text kept, the
// characters its references stand for in their place.
QString WithoutTags(QString text) {
    static const QRegularExpression tag(QStringLiteral("<[/!]?[A-Za-z][^<>]*>"));
    return DecodeCharacterReferences(text.remove(tag));
}

// The post's second title: the record's own, else the first in the objects it holds
// ("values").
QString NoticeLinkTitle(const QJsonObject& record, int depth = 0) {
    const QString own = record.value(QLatin1String("noticeLinkTitle")).toString();
    if (!own.isEmpty() || depth >= 4)
        return own;
    for (const QJsonValue& field : record) {
        if (!field.isObject())
            continue;
        if (const QString held = NoticeLinkTitle(field.toObject(), depth + 1); !held.isEmpty())
            return held;
    }
    return {};
}

QString TimeText(const QJsonValue& time) {
    if (time.isDouble())
        return QString::number(WholeNumber(time));
    return time.toString();
}

// The reply's posts in the callback's order; a reply cut before its callback gives the posts
// it declared whole.
QJsonArray ReplyPosts(const RemoteCallReply& reply) {
    if (reply.result.isArray())
        return reply.result.toArray();
    QJsonArray posts;
    for (const QJsonValue& object : reply.declared) {
        if (object.toObject().contains(QLatin1String("blogId")))
            posts.append(object);
    }
    return posts;
}

} // namespace

ServiceRequest ArchivePageRequest(const QString& blogAddress) {
    ServiceRequest request;
    request.url = blogAddress + QStringLiteral("view");
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    request.textOptions = TEXT_INFLATE | TEXT_UTF8;
    return request;
}

ServiceRequest ArchiveCallRequest(const QString& blogAddress) {
    ServiceRequest request;
    request.url = blogAddress + ARCHIVE_CALL_PATH;
    // The service's own archive page makes the call, so it is the referring page.
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: ") +
                      QString::fromLatin1(ParseUrl(ArchivePageRequest(blogAddress).url)) +
                      QStringLiteral("\r\nContent-Type: text/plain");
    // Entities stay as written until the reply is read: "&quot;" would end a script string.
    request.textOptions = TEXT_INFLATE | TEXT_KEEPENTITIES;
    return request;
}

QByteArray ArchiveRequestBody(const QString& blogId, const QString& timeBoundary,
                              ArchiveDialect dialect) {
    const QByteArray id = WideToGbk(blogId);
    const QByteArray boundary = WideToGbk(timeBoundary);
    const QByteArray count = QByteArray::number(ARCHIVE_PAGE_SIZE);
    const QByteArray params = dialect == ArchiveDialect::FiveParams
                                  ? "c0-param0=boolean:false\r\nc0-param1=number:" + id +
                                        "\r\nc0-param2=number:" + boundary +
                                        "\r\nc0-param3=number:" + count +
                                        "\r\nc0-param4=boolean:false"
                                  : "c0-param0=number:" + id + "\r\nc0-param1=number:" + boundary +
                                        "\r\nc0-param2=number:" + count;
    // The second line goes out with its placeholder, as the service's own page sends it.
    return "callCount=1\r\n"
           "scriptSessionId=${scriptSessionId}187\r\n"
           "httpSessionId=\r\n"
           "c0-scriptName=ArchiveBean\r\n"
           "c0-methodName=getArchivePostByTime\r\n"
           "c0-id=0\r\n" +
           params + "\r\nbatchId=1";
}

QString CurrentTimeBoundary() {
    return QString::number(int32_t(QDateTime::currentSecsSinceEpoch())) + QStringLiteral("000");
}

bool IsRemoteCallError(const QString& replyText) {
    return replyText.contains(QLatin1String("_remoteHandleException")) ||
           replyText.contains(QLatin1String("_remoteHandleBatchException"));
}

ArchivePage ReadArchivePage(const QString& replyText) {
    ArchivePage page;
    page.postMarkers = int(replyText.count(QLatin1String(".blogId=")));
    for (const QJsonValue& item : ReplyPosts(ReadRemoteCall(replyText))) {
        const QJsonObject object = item.toObject();
        ArchivePost post;
        post.time = TimeText(object.value(QLatin1String("time")));
        if (!post.time.isEmpty())
            page.lastTime = post.time;
        post.permalink = WithoutTags(object.value(QLatin1String("permalink")).toString());
        if (post.permalink.isEmpty())
            continue;
        post.title = WithoutTags(object.value(QLatin1String("title")).toString());
        if (post.title.isEmpty())
            post.title = WithoutTags(NoticeLinkTitle(object));
        if (post.title.isEmpty())
            post.title = post.permalink;
        post.blogName = object.value(QLatin1String("blogName")).toString();
        if (post.blogName.isEmpty())
            post.blogName = object[u"blogInfo"][u"blogName"].toString();
        page.posts.append(post);
    }
    return page;
}
