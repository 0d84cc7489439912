/*
 * Shared steps for listings read through the phone app's interface. A listed object becomes an
 * AppPost, gaps in it are filled from the blog's own record, and it is then either added as an
 * album or counted as skipped. Both ways return false once a stop is requested, which tells the
 * caller to end its loop. Failed calls become a message and a PageFailure, which finish() records
 * with the skipped count.
 */
#include "sites/interfacelisting.h"

#include "model/filename.h"
#include "model/htmlentities.h"
#include "model/jobwindow.h"
#include "settings/moresettings.h"
#include "sites/interfacepost.h"
#include "sites/lofteraddress.h"
#include "sites/postalbum.h"
#include "state/appstate.h"

InterfaceListing::InterfaceListing(const QString& listingAddress, const ST_MORESETTINGS& settings,
                                   AppState& state, JobWindow& window)
    : listingAddress_(listingAddress)
    , settings_(settings)
    , state_(state)
    , window_(window)
    , client_(AppInterfaceBase(settings), std::chrono::milliseconds(settings.apiIntervalMs),
              ListingFetch(state, window))
    , albums_(state, window) {}

int InterfaceListing::albums() const {
    return state_.listed.albumList.count();
}

// The title keeps the first name that is not blank, while the folder takes the name of every call.
// Only the folder's copy goes through CleanFileName.
void InterfaceListing::nameFolder(const QString& name) {
    if (state_.listed.source.title.isEmpty())
        state_.listed.source.title = name.trimmed();
    state_.listed.blogFolder = name;
    CleanFileName(state_.listed.blogFolder, CLEAN_FALLBACK_TIME, true);
}

bool InterfaceListing::Viewable(const AppPost& post) {
    return post.id != 0 && post.blogId != 0 && !post.permalink.isEmpty();
}

// Returns whether to go on listing, not whether the album was new.
bool InterfaceListing::add(const AppPost& post, const ST_PERLISTRECORD& album) {
    // A tag spans blogs: a permalink names a post within its blog.
    albums_.add(post.blogName + u'/' + post.permalink, album);
    return !albums_.stopRequested();
}

bool InterfaceListing::addSkipped() {
    ++skipped_;
    return !albums_.stopRequested();
}

// The post's address is put together from its blog name and permalink, so both have to be filled
// in before this is called.
ST_PERLISTRECORD InterfaceListing::albumOf(const AppPost& post) const {
    return PostAlbum(post, BlogAddressNamed(post.blogName, listingAddress_) +
                               QStringLiteral("post/") + post.permalink);
}

bool InterfaceListing::addListed(const QJsonObject& object, const QJsonObject& blogInfo) {
    AppPost post = ReadAppPost(object, settings_.downloadVideos);
    if (post.blogName.isEmpty())
        post.blogName = blogInfo.value(QLatin1String("blogName")).toString();
    // The nickname in blogInfo is still as the reply wrote it, so its character references are
    // decoded here: "A&amp;B" becomes "A&B".
    if (post.blogNickName.isEmpty())
        post.blogNickName =
            DecodeCharacterReferences(blogInfo.value(QLatin1String("blogNickName")).toString());
    // Checked after the gaps are filled; a post lacking its id, blog id or permalink counts as
    // skipped and does not end the listing.
    if (!Viewable(post))
        return addSkipped();
    return add(post, albumOf(post));
}

void InterfaceListing::finish(ListEnd& end, PageFailure reason) const {
    end.source = ListSource::AppInterface;
    end.reason = reason;
    end.skippedPosts = skipped_;
}

void InterfaceListing::progressed(const QString& month) const {
    window_.listProgressed({month, skipped_});
}

// Turns an unusable reply into the reason the listing ends, telling the user on the way; what
// names the thing being read in that message. An answered reply gives None and shows nothing.
PageFailure InterfaceListing::failed(const InterfaceReply& reply, const QString& what) const {
    switch (reply.kind) {
    case InterfaceReply::Unread:
        // A stop gets no message, since no reply was awaited any longer; the reason is still
        // passed on.
        if (reply.failure != PageFailure::Stopped)
            window_.messageBox(QStringLiteral("无法读取%1：客户端接口没有回应。").arg(what));
        return reply.failure;
    case InterfaceReply::NotAnswer:
        window_.messageBox(QStringLiteral("无法读取%1：客户端接口的回答无法识别。").arg(what));
        return PageFailure::NoInterface;
    case InterfaceReply::Failed:
        window_.messageBox(
            QStringLiteral("无法读取%1：%2（%3）")
                .arg(what, reply.message.isEmpty() ? QStringLiteral("接口出错") : reply.message)
                .arg(reply.status));
        return PageFailure::NoInterface;
    case InterfaceReply::Answered:
        break;
    }
    return PageFailure::None;
}
