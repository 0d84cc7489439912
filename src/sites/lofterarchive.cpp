#include "sites/lofterarchive.h"

#include "model/filename.h"
#include "model/jobwindow.h"
#include "model/textutils.h"
#include "sites/archivecall.h"
#include "sites/listedalbums.h"
#include "sites/listmessages.h"
#include "sites/servicemessages.h"
#include "sites/servicepage.h"
#include "state/appstate.h"

namespace {

const QString archiveTitlePrefix = QStringLiteral("归档 - ");

class ArchiveReader {
  public:
    ArchiveReader(const QString& blogAddress, AppState& state, JobWindow& window)
        : blogAddress_(blogAddress)
        , state_(state)
        , window_(window)
        , fetch_(ListingFetch(state, window)) {}

    PageFailure run() {
        if (!readBlogPage())
            return failure_;
        readArchive();
        return failure_;
    }

  private:
    // A page of the service as text; empty when it could not be read (failure_ says why).
    QString fetch(const ServiceRequest& request, const QString& errorMessage) {
        const ServicePage page = FetchServicePage(request, fetch_);
        if (page.failure != PageFailure::None) {
            failure_ = page.failure;
            ReportListingFailure(failure_, request.url, errorMessage, window_);
        }
        return page.text;
    }

    // The archive page gives the blog's folder name and identifier; false when it is no archive.
    bool readBlogPage() {
        const ServiceRequest request = ArchivePageRequest(blogAddress_);
        // A blog that does not exist answers with an error page.
        QString text = fetch(request, NotArchiveMessage());
        if (text.isEmpty())
            return false;
        const bool signInForm = IsSignInPage(text);
        state_.listed.blogFolder = ExtractBetween(text, QStringLiteral("<title>"),
                                                  QStringLiteral("</title>"), EXTRACT_CONSUME);
        if (!state_.listed.blogFolder.startsWith(archiveTitlePrefix)) {
            failure_ = signInForm ? PageFailure::SignInNeeded : PageFailure::NotAnArchive;
            if (failure_ == PageFailure::SignInNeeded)
                window_.signInNeeded(SignInNeedFor(request.url));
            else
                window_.messageBox(NotArchiveMessage());
            return false;
        }
        SkipPast(archiveTitlePrefix, true, state_.listed.blogFolder);
        CleanFileName(state_.listed.blogFolder, CLEAN_FALLBACK_TIME, true);
        state_.listed.blogId =
            ExtractBetween(text, QStringLiteral("blogId="), QStringLiteral("\""), EXTRACT_CONSUME);
        if (state_.listed.blogId.isEmpty()) {
            window_.messageBox(NoBlogIdMessage());
            failure_ = PageFailure::NotAnArchive;
            return false;
        }
        return true;
    }

    // A blog is read page by page, each asking for the posts older than the last one listed,
    // until a page is not full, brings nothing new, or the user stops.
    void readArchive() {
        ServiceRequest request = ArchiveCallRequest(blogAddress_);
        ArchiveDialect dialect = ArchiveDialect::FiveParams;
        bool answered = false; // the service has read a call of this listing
        QString timeBoundary = CurrentTimeBoundary();
        for (;;) {
            request.postData = ArchiveRequestBody(state_.listed.blogId, timeBoundary, dialect);
            const QString reply = fetch(request, BlogUnreachableMessage());
            if (failure_ != PageFailure::None)
                return;
            if (IsRemoteCallError(reply)) {
                // Older servers read the call with three parameters.
                if (!answered && dialect == ArchiveDialect::FiveParams) {
                    dialect = ArchiveDialect::ThreeParams;
                    continue;
                }
                window_.messageBox(ArchiveErrorMessage());
                failure_ = PageFailure::ArchiveRefused;
                return;
            }
            answered = true;
            const ArchivePage page = ReadArchivePage(reply);
            if (!addAlbums(page) || page.postMarkers < ARCHIVE_PAGE_SIZE ||
                page.lastTime.isEmpty() || state_.listState == LIST_STOP)
                return;
            timeBoundary = page.lastTime;
        }
    }

    // False when the page brought no new post or the user stopped.
    bool addAlbums(const ArchivePage& page) {
        bool anyNew = false;
        for (const ArchivePost& post : page.posts) {
            anyNew = albums_.add(post.permalink, albumOf(post)) || anyNew;
            if (albums_.stopRequested())
                return false;
        }
        return anyNew;
    }

    ST_PERLISTRECORD albumOf(const ArchivePost& post) const {
        ST_PERLISTRECORD album;
        album.name = post.title;
        album.pageUrl = blogAddress_ + QStringLiteral("post/") + post.permalink;
        album.picCount = -1;
        album.accessFlags = 0;
        album.author = state_.listed.blogFolder;
        album.publishTime = post.time.toLongLong();
        return album;
    }

    const QString blogAddress_;
    AppState& state_;
    JobWindow& window_;
    ServiceFetch fetch_;
    PageFailure failure_ = PageFailure::None;
    ListedAlbums albums_{state_, window_, true};
};

} // namespace

PageFailure ListLofterArchive(const QString& blogAddress, AppState& state, JobWindow& window) {
    return ArchiveReader(blogAddress, state, window).run();
}
