#include "sites/loftermylikes.h"

#include "model/jobwindow.h"
#include "net/bodydecoding.h"
#include "net/urlparse.h"
#include "sites/interfacelisting.h"
#include "sites/listedalbums.h"
#include "sites/remotecall.h"
#include "sites/servicepage.h"

#include <QJsonArray>
#include <QUrl>

namespace {

const QString likesCallPath = QStringLiteral("dwr/call/plaincall/PostBean.getFavTrackItem.dwr");
constexpr int PAGE_SIZE = 100;

QByteArray LikesRequestBody(qint64 offset, int batch) {
    // The second line goes out with its placeholder, as the service's own page sends it.
    return "callCount=1\r\n"
           "scriptSessionId=${scriptSessionId}187\r\n"
           "httpSessionId=\r\n"
           "c0-scriptName=PostBean\r\n"
           "c0-methodName=getFavTrackItem\r\n"
           "c0-id=0\r\n"
           "c0-param0=number:" +
           QByteArray::number(PAGE_SIZE) + "\r\nc0-param1=number:" + QByteArray::number(offset) +
           "\r\nbatchId=" + QByteArray::number(batch);
}

// The call stands beside the like page, "/like" or "/like/" alike; a stand-in that serves the
// service below a path of its own keeps that path.
QString LikesCallAddress(const QString& likesAddress) {
    QUrl page(QString::fromLatin1(ParseUrl(likesAddress)));
    QString path = page.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    page.setPath(path);
    return page.resolved(QUrl(likesCallPath)).toString();
}

// The liked items of a reply in the callback's order; a reply cut before its callback gives the
// items it declared whole.
QJsonArray LikedItems(const RemoteCallReply& reply) {
    if (reply.result.isArray())
        return reply.result.toArray();
    QJsonArray items;
    for (const QJsonValue& object : reply.declared) {
        if (object.toObject().value(QLatin1String("post")).isObject())
            items.append(object);
    }
    return items;
}

class MyLikesReader {
  public:
    MyLikesReader(const QString& likesAddress, const ST_MORESETTINGS& settings, AppState& state,
                  JobWindow& window)
        : likesAddress_(likesAddress)
        , listing_(likesAddress, settings, state, window)
        , window_(window)
        , fetch_(ListingFetch(state, window)) {}

    void run(ListEnd& end) {
        end.reason = listPages();
        end.skippedPosts = listing_.skippedPosts();
    }

  private:
    PageFailure listPages() {
        listing_.nameFolder(QStringLiteral("我的喜欢"));
        ServiceRequest request;
        request.url = LikesCallAddress(likesAddress_);
        // The like page makes the call, so it is the referring page.
        request.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\nReferer: ") +
                          QString::fromLatin1(ParseUrl(likesAddress_)) +
                          QStringLiteral("\r\nContent-Type: text/plain");
        request.textOptions = TEXT_INFLATE | TEXT_UTF8 | TEXT_KEEPENTITIES;
        for (int batch = 1;; ++batch) {
            request.postData = LikesRequestBody(listing_.seen(), batch);
            const ServicePage page = FetchServicePage(request, fetch_);
            if (page.failure != PageFailure::None)
                return failed(page.failure);
            // A sign-in form in place of the reply: the login has not reached this call.
            if (IsSignInPage(page.text))
                return failed(PageFailure::SignInNeeded);
            const RemoteCallReply reply = ReadRemoteCall(page.text);
            if (reply.failed) {
                window_.messageBox(QStringLiteral("LOFTER拒绝了读取喜欢列表的调用。"));
                return PageFailure::ArchiveRefused;
            }
            const QJsonArray items = LikedItems(reply);
            const int before = listing_.seen();
            for (const QJsonValue& item : items) {
                if (!listing_.addListed(item.toObject().value(QLatin1String("post")).toObject()))
                    return PageFailure::Stopped;
            }
            if (!reply.problem.isEmpty()) {
                window_.messageBox(QStringLiteral("喜欢列表不完整（已列出%1篇）：回答中有%2。")
                                       .arg(listing_.albums())
                                       .arg(reply.problem));
                return PageFailure::NotAnArchive;
            }
            if (items.size() < PAGE_SIZE || listing_.seen() == before)
                return PageFailure::None;
        }
    }

    PageFailure failed(PageFailure failure) {
        ReportListingFailure(failure, likesAddress_,
                             QStringLiteral("无法读取喜欢列表：LOFTER的回答出错。"), window_);
        return failure;
    }

    const QString likesAddress_;
    InterfaceListing listing_;
    JobWindow& window_;
    const ServiceFetch fetch_;
};

} // namespace

void ListLofterMyLikes(const QString& likesAddress, const ST_MORESETTINGS& settings,
                       AppState& state, JobWindow& window, ListEnd& end) {
    MyLikesReader(likesAddress, settings, state, window).run(end);
}
