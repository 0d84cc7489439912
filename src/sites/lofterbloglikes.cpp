/*
 * Lists the posts a blog liked, asking the interface for them page by page. The reader first finds
 * the domain that names the blog, then hands each liked post to the shared InterfaceListing, whose
 * count of posts seen tells when to end. The reason for the end goes through finish into the
 * caller's ListEnd.
 */
#include "sites/lofterbloglikes.h"

#include "model/jobwindow.h"
#include "settings/moresettings.h"
#include "sites/appreply.h"
#include "sites/blogname.h"
#include "sites/interfacelisting.h"

#include <QJsonArray>

namespace {

const QString likesPath = QStringLiteral("/v1.1/batchdata.api");
// Both the limit of a call and the step of the offset, so that pages at 0, 20 and 40 join without
// gap or overlap.
constexpr int PAGE_SIZE = 20;

QByteArray LikesRequestBody(const QString& blogDomain, qint64 offset) {
    return "method=favorites&blogdomain=" + blogDomain.toUtf8() +
           "&offset=" + QByteArray::number(offset) + "&limit=" + QByteArray::number(PAGE_SIZE) +
           "&supportposttypes=1,2,3,4,5,6&postdigestnew=1&returnData=1";
}

class BlogLikesReader {
  public:
    BlogLikesReader(const QString& blogAddress, const ST_MORESETTINGS& settings, AppState& state,
                    JobWindow& window)
        : blogAddress_(blogAddress)
        , listing_(blogAddress, settings, state, window)
        , state_(state)
        , window_(window) {}

    void run(ListEnd& end) { listing_.finish(end, listPages()); }

  private:
    // Pages until the blog's likes are all seen, or a page brings none new.
    PageFailure listPages() {
        domain_ =
            LookUpBlogDomain(blogAddress_, AppInterfaceBase(listing_.settings()), state_, window_);
        // The first label of the domain: "abc.lofter.com" gives "abc". It serves the folder name
        // and the messages, while the calls take the whole domain.
        blogName_ = domain_.section(u'.', 0, 0);
        // Neither the address nor the blog's archive names the blog on the service.
        if (domain_.isEmpty()) {
            window_.messageBox(
                QStringLiteral("读不出这个博客在 LOFTER 的名字，无法列出它的喜欢。"));
            return PageFailure::NotABlogAddress;
        }
        listing_.nameFolder(blogName_ + QStringLiteral("的喜欢"));
        const QString what = QStringLiteral("博客%1的喜欢").arg(blogName_);
        for (qint64 offset = 0;; offset += PAGE_SIZE) {
            const InterfaceReply reply =
                listing_.client().call(likesPath, LikesRequestBody(domain_, offset));
            // Must come before the test for a failed first page, which would otherwise report a
            // missing blog as one whose likes are not public.
            if (reply.kind == InterfaceReply::Failed && reply.status == APP_STATUS_NO_BLOG) {
                window_.messageBox(QStringLiteral("博客%1不存在。").arg(blogName_));
                return PageFailure::BlogNotFound;
            }
            if (reply.kind == InterfaceReply::Failed && offset == 0) {
                window_.messageBox(QStringLiteral("博客%1的喜欢没有公开，无法读取（%2，%3）。")
                                       .arg(blogName_, reply.message.isEmpty()
                                                           ? QStringLiteral("接口出错")
                                                           : reply.message)
                                       .arg(reply.status));
                return PageFailure::NoInterface;
            }
            // Takes what the two tests above let through: a failure after the first page, and on
            // any page a reply that is neither an answer nor Failed.
            if (reply.kind != InterfaceReply::Answered)
                return listing_.failed(reply, what);
            const QJsonArray items = reply.body.value(QLatin1String("items")).toArray();
            // Compared with seen() after the loop to tell whether the page brought anything new.
            const int before = listing_.seen();
            for (const QJsonValue& item : items) {
                if (!listing_.addListed(item.toObject().value(QLatin1String("post")).toObject()))
                    return PageFailure::Stopped;
            }
            // An empty first page is told to the user but still ends with None, as the call itself
            // was answered.
            if (offset == 0 && items.isEmpty()) {
                window_.messageBox(
                    QStringLiteral("没有读到博客%1的喜欢：它没有喜欢，或喜欢没有公开。")
                        .arg(blogName_));
                return PageFailure::None;
            }
            // A missing count, or one that is no number, becomes -1 and is left out of the test
            // below. With a count of 45 and each item seen once, the pages bring 20, 40 and 45,
            // and no fourth call is made. Without a count, the fourth page ends the listing by
            // bringing nothing new.
            const qint64 count = qint64(reply.body.value(QLatin1String("count")).toDouble(-1));
            if (listing_.seen() == before || (count >= 0 && listing_.seen() >= count))
                return PageFailure::None;
        }
    }

    const QString blogAddress_;
    QString domain_; // as the interface names the blog
    QString blogName_;
    InterfaceListing listing_;
    AppState& state_;
    JobWindow& window_;
};

} // namespace

QString LikesNeedABlogMessage() {
    return QStringLiteral("只有博客的地址才能列出它的喜欢。");
}

void ListLofterBlogLikes(const QString& blogAddress, const ST_MORESETTINGS& settings,
                         AppState& state, JobWindow& window, ListEnd& end) {
    BlogLikesReader(blogAddress, settings, state, window).run(end);
}
