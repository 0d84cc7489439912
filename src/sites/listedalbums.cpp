/*
 * Keeps a listing's albums unique and decides where it ends, and holds what listings share for
 * fetching and reporting failures. ListedAlbums::add returns false both for a duplicate and at the
 * stopping post; only the latter sets reachedStop, so callers ask stopRequested to tell them
 * apart.
 */
#include "sites/listedalbums.h"

#include "model/albumrow.h"
#include "model/jobwindow.h"
#include "sites/listmessages.h"
#include "sites/servicemessages.h"
#include "state/appstate.h"

namespace {

QString PermalinkOfPage(const QString& pageUrl) {
    const qsizetype at = pageUrl.lastIndexOf(QLatin1String("post/"));
    return at < 0 ? QString() : pageUrl.mid(at + 5);
}

} // namespace

bool ListedAlbums::add(const QString& permalink, const ST_PERLISTRECORD& album) {
    if (listed_.contains(permalink))
        return false;
    const QString& seen = state_.listed.stopAt.newestPermalink;
    // Without the test for an empty mark, a page address without "post/" would equal it and end
    // the listing.
    if ((!seen.isEmpty() && PermalinkOfPage(album.pageUrl) == seen) || beforeWindow(album)) {
        state_.listed.reachedStop = true;
        return false;
    }
    listed_.insert(permalink);
    if (state_.ready) {
        const uint32_t count = AddAlbum(state_.listed.albumList, album);
        // AddAlbum gives the new count, so the added album's index is one less.
        ShowAlbum(state_.listed.albumList, window_, int(count) - 1);
    }
    return true;
}

bool ListedAlbums::beforeWindow(const ST_PERLISTRECORD& album) const {
    // The first post may be one pinned to the top of the blog, of any age.
    const qint64 start = state_.listed.window.fromMs;
    // A start of 0 means no window, and a post of unknown time (0) never ends the listing.
    return newestFirst_ && start > 0 && !listed_.isEmpty() && album.publishTime > 0 &&
           album.publishTime < start;
}

bool ListedAlbums::stopRequested() const {
    return state_.listState == LIST_STOP || state_.listed.reachedStop;
}

// The callbacks hold references, so state and window must outlive the returned fetch.
ServiceFetch ListingFetch(AppState& state, JobWindow& window) {
    ServiceFetch fetch;
    fetch.stopped = [&state] {
        return state.listState == LIST_STOP;
    };
    fetch.waiting = [&window](int seconds) {
        window.waiting(WaitReason::RateLimited, seconds);
    };
    return fetch;
}

void ReportListingFailure(PageFailure failure, const QString& url, const QString& errorMessage,
                          JobWindow& window) {
    switch (failure) {
    case PageFailure::Unreachable:
        window.messageBox(BlogUnreachableMessage());
        break;
    case PageFailure::ServerError:
    case PageFailure::TooLarge:
        window.messageBox(errorMessage);
        break;
    case PageFailure::SignInNeeded:
        window.signInNeeded(SignInNeedFor(url));
        break;
    case PageFailure::RateLimited:
        window.messageBox(RateLimitedMessage());
        break;
    default:
        break;
    }
}
