/*
 * Pages through one tag's posts over the interface and turns each viewable one into an album.
 * Without a date window the whole tag is read first, and month passes follow only when that pass
 * listed many posts; with a window there are only month passes. Both ways share one paging loop,
 * which reads an item, checks it and adds it. Adding also updates the post count and the oldest
 * and newest times, so the whole pass must end before they can choose the month to go on from.
 */
#include "sites/loftertag.h"

#include "model/jobwindow.h"
#include "settings/moresettings.h"
#include "sites/interfacelisting.h"
#include "sites/interfacepost.h"
#include "sites/lofteraddress.h"
#include "sites/pictureaddress.h"
#include "state/appstate.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>
#include <QUrl>

#include <optional>

namespace {

const QString tagPath = QStringLiteral("/newapi/tagPosts.json");
// A listing this long has most likely met the service's cap.
constexpr int NEAR_CAP = 900;
// The first day of a month, as month passes compare first days; a later day here would drop that
// whole month.
const QDate serviceStart(2011, 8, 1);

QByteArray TagRequestBody(const QString& tag, const QString& order, qint64 offset,
                          const QString& month) {
    // The tag is free text, so it is percent-encoded: a bare "&" in it would start another field.
    // An empty month leaves postYm blank, which asks for the whole tag.
    return "tag=" + QUrl::toPercentEncoding(tag) + "&type=" + order.toLatin1() +
           "&offset=" + QByteArray::number(offset) +
           "&recentDay=0&range=0&protectedFlag=0&postTypes=&postYm=" + month.toLatin1() +
           "&firstpermalink=&style=0";
}

// The month of a moment on the service's calendar, China time.
QDate MonthOf(qint64 publishTime) {
    // 17:00 UTC on 31 January is 01:00 on 1 February at UTC+8, so it gives 1 February. Setting the
    // day to 1 lets two months be compared as dates.
    const QDate day = QDateTime::fromMSecsSinceEpoch(publishTime, QTimeZone(8 * 3600)).date();
    return QDate(day.year(), day.month(), 1);
}

struct TagItem {
    AppPost post;
    // Stays -1 when the item gives no number, which keeps "unknown" apart from a post with 0
    // pictures.
    int photoCount = -1;
    QString firstPicture;
};

// An item of a tag's list: the post's view, which holds its first picture only, and its blog.
TagItem ReadTagItem(const QJsonObject& item, bool withVideos) {
    const QJsonObject view = item.value(QLatin1String("postData"))
                                 .toObject()
                                 .value(QLatin1String("postView"))
                                 .toObject();
    TagItem read;
    read.post = ReadAppPost(view, withVideos);
    // A tag's list gives the counts beside the post.
    if (read.post.heat < 0)
        read.post.heat = HeatOf(item.value(QLatin1String("postData"))
                                    .toObject()
                                    .value(QLatin1String("postCount"))
                                    .toObject());
    const QJsonObject blog = item.value(QLatin1String("blogInfo")).toObject();
    // The names in the post's view win; the blog's entry only fills blanks.
    if (read.post.blogName.isEmpty())
        read.post.blogName = blog.value(QLatin1String("blogName")).toString();
    if (read.post.blogNickName.isEmpty())
        read.post.blogNickName = blog.value(QLatin1String("blogNickName")).toString();
    if (const QJsonValue count = view.value(QLatin1String("photoCount")); count.isDouble())
        read.photoCount = count.toInt();
    read.firstPicture =
        view.value(QLatin1String("firstImage")).toObject().value(QLatin1String("orign")).toString();
    return read;
}

class TagReader {
  public:
    TagReader(const LofterAddress& address, const QString& listingAddress,
              const ST_MORESETTINGS& settings, AppState& state, JobWindow& window)
        : tag_(address.tag)
        , order_(address.order)
        , days_(state.listed.window)
        , listing_(listingAddress, settings, state, window)
        , window_(window) {}

    void run(ListEnd& end) {
        listing_.nameFolder(tag_);
        listing_.finish(end, days_.open() ? listWhole() : listWindow());
    }

  private:
    PageFailure listWhole() {
        // The empty date is invalid, which listPages takes as "no month".
        const PageFailure reason = listPages({});
        if (reason != PageFailure::None || listed_ < NEAR_CAP)
            return reason;
        // The months before the cap's end: from the oldest post listed when the order is by
        // time, else from the newest, since a hot post may be of any month.
        const std::optional<qint64> from = order_ == QLatin1String("new") ? oldest_ : newest_;
        // The starting month is read again in full, as the cap may have cut it midway. With no
        // dated post there is no month to start from, and the listing ends as it stands.
        return from ? listMonths(MonthOf(*from), serviceStart) : PageFailure::None;
    }

    // A filter's days are asked for month by month, only those months.
    PageFailure listWindow() {
        // The window's end is exclusive: an end at 00:00 on 1 March, China time, makes February
        // the last month. Without an end, the current month is the last.
        const QDate last =
            MonthOf(days_.toMs > 0 ? days_.toMs - 1 : QDateTime::currentMSecsSinceEpoch());
        const QDate first =
            days_.fromMs > 0 ? std::max(MonthOf(days_.fromMs), serviceStart) : serviceStart;
        return listMonths(last, first);
    }

    // Holds only for the newest-first order, where all later items are older still; in another
    // order an old post says nothing about the next. A post without a time never ends the listing.
    bool beforeWindow(const AppPost& post) const {
        return order_ == QLatin1String("new") && days_.fromMs > 0 && post.publishTime > 0 &&
               post.publishTime < days_.fromMs;
    }

    // The months from "from" back to "to", newest first.
    PageFailure listMonths(const QDate& from, const QDate& to) {
        // Both ends are included; when "from" lies before "to", nothing is asked for.
        for (QDate month = from; month >= to; month = month.addMonths(-1)) {
            listing_.progressed(month.toString(QStringLiteral("yyyy-MM")));
            if (const PageFailure failure = listPages(month); failure != PageFailure::None)
                return failure;
        }
        return PageFailure::None;
    }

    // Pages through the tag, or its month, until the service has no more.
    PageFailure listPages(const QDate& month) {
        const QString monthText = month.isValid() ? month.toString(QStringLiteral("yyyyMM")) : "";
        for (qint64 offset = 0;;) {
            const InterfaceReply reply =
                listing_.client().call(tagPath, TagRequestBody(tag_, order_, offset, monthText));
            if (reply.kind != InterfaceReply::Answered)
                return listing_.failed(reply, QStringLiteral("标签“%1”").arg(tag_));
            const QJsonArray items = reply.body.value(QLatin1String("list")).toArray();
            for (const QJsonValue& item : items) {
                const TagItem read =
                    ReadTagItem(item.toObject(), listing_.settings().downloadVideos);
                // Guards against a reply that ignores the month asked for, which would otherwise
                // give the same posts again for each month.
                if (month.isValid() && InterfaceListing::Viewable(read.post) &&
                    MonthOf(read.post.publishTime) != month)
                    return incomplete(QStringLiteral("服务器没有按月份列出标签的文章"));
                // Newest first, the month goes on before the window: the listing is done.
                if (beforeWindow(read.post))
                    return PageFailure::None;
                if (!add(read))
                    return PageFailure::Stopped;
            }
            // A missing offset reads as -1 and ends the list, after this page's items were added.
            const qint64 next = qint64(reply.body.value(QLatin1String("offset")).toDouble(-1));
            if (items.isEmpty() || next < 0)
                return PageFailure::None;
            // An offset that stays or goes back, say 40 after 40, would make this loop request the
            // same page forever.
            if (next <= offset)
                return incomplete(QStringLiteral("客户端接口给出的位置没有前进"));
            offset = next;
        }
    }

    bool add(const TagItem& item) {
        if (!InterfaceListing::Viewable(item.post))
            return listing_.addSkipped();
        // Counted before the listing takes the post, so repeats count towards NEAR_CAP as well.
        ++listed_;
        const qint64 time = item.post.publishTime;
        // A time of 0 would put the oldest post in 1970, before serviceStart, and no month would
        // then be read.
        if (time > 0) {
            oldest_ = std::min(oldest_.value_or(time), time);
            newest_ = std::max(newest_.value_or(time), time);
        }
        ST_PERLISTRECORD album = listing_.albumOf(item.post);
        // The list knows only the first picture, so the album carries no picture list but the
        // post's numbers; that first picture serves as its cover.
        album.listedPictures.reset();
        album.picCount = item.photoCount;
        if (!item.firstPicture.isEmpty())
            album.coverUrl = SmallCopy(NormalPictureAddress(item.firstPicture, true));
        album.detailPost = PostNumbers{item.post.blogId, item.post.id};
        return listing_.add(item.post, album);
    }

    // Tells the user how many albums were listed so far and returns a failure, which also stops
    // the remaining months.
    PageFailure incomplete(const QString& why) {
        window_.messageBox(
            QStringLiteral("%1，标签列表不完整（已列出%2篇）。").arg(why).arg(listing_.albums()));
        return PageFailure::NoInterface;
    }

    const QString tag_;
    const QString order_;
    const DateWindow days_;
    InterfaceListing listing_;
    JobWindow& window_;
    int listed_ = 0; // viewable posts the service listed, a post listed twice twice
    std::optional<qint64> oldest_;
    std::optional<qint64> newest_;
};

} // namespace

void ListLofterTag(const LofterAddress& address, const QString& listingAddress,
                   const ST_MORESETTINGS& settings, AppState& state, JobWindow& window,
                   ListEnd& end) {
    TagReader(address, listingAddress, settings, state, window).run(end);
}
