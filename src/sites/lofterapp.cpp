/*
 * Lists a blog through the phone-app interface, one album per post. AppBlogDomain works out the
 * name the interface knows the blog by, and ListLofterApp hands it to an AppReader that lives for
 * one run. The reader asks for a page by offset, turns its posts into albums and goes on from the
 * offset the reply gives. Whether a page of posts has been read yet decides how a later failure is
 * told.
 */
#include "sites/lofterapp.h"

#include "model/filename.h"
#include "model/jobwindow.h"
#include "net/urlparse.h"
#include "sites/appreply.h"
#include "sites/interfaceclient.h"
#include "sites/listedalbums.h"
#include "sites/postalbum.h"
#include "state/appstate.h"

#include <QUrl>

namespace {

const QString lofterDomain = QStringLiteral(".lofter.com");

QUrl UrlOf(const QString& address) {
    return QUrl(QString::fromLatin1(ParseUrl(address)));
}

class AppReader {
  public:
    AppReader(const QString& blogAddress, const QString& domain, const ST_MORESETTINGS& settings,
              AppState& state, JobWindow& window)
        : blogAddress_(blogAddress)
        , domain_(domain)
        , state_(state)
        , window_(window)
        , settings_(settings)
        , fetch_(ListingFetch(state, window)) {}

    AppListing run() {
        if (domain_.isEmpty())
            return AppListing::Unavailable;
        const InterfaceClient client(AppInterfaceBase(settings_),
                                     std::chrono::milliseconds(settings_.apiIntervalMs), fetch_);
        // Pages until the interface has no more, or its offset does not move on.
        for (qint64 offset = 0;;) {
            const ServicePage reply =
                client.fetch(APP_LIST_PATH, AppListRequestBody(domain_, offset));
            // A stop must be told apart from a failure: failed() could answer Unavailable, which
            // leaves the blog to the web archive.
            if (reply.failure == PageFailure::Stopped)
                return AppListing::Stopped;
            if (reply.failure != PageFailure::None)
                return failed();
            const AppPage page = ReadAppPage(reply.bytes, settings_.downloadVideos);
            // Counts only before the first page of posts. The same reply on a later page goes to
            // failed() and ends as CutShort.
            if (page.kind == AppPage::NoBlog && !listedAny_) {
                window_.messageBox(QStringLiteral("博客不存在"));
                return AppListing::NoBlog;
            }
            if (page.kind != AppPage::Posts)
                return failed();
            listedAny_ = true;
            if (state_.listed.blogFolder.isEmpty() && !page.blogNickName.isEmpty()) {
                state_.listed.blogFolder = page.blogNickName;
                CleanFileName(state_.listed.blogFolder, CLEAN_FALLBACK_TIME, true);
            }
            if (!addAlbums(page))
                return AppListing::Stopped;
            // Checked after the albums are added, so the last page's posts are kept. At offset 20,
            // a reply that gives 20 again ends the listing instead of asking for the same page
            // forever.
            if (page.posts.isEmpty() || page.nextOffset <= offset)
                return AppListing::Listed;
            offset = page.nextOffset;
        }
    }

  private:
    // A failure before any post leaves the blog to the web archive; one after them leaves an
    // incomplete list, which must not pass for the whole blog.
    AppListing failed() {
        if (!listedAny_)
            return AppListing::Unavailable;
        window_.messageBox(QStringLiteral("客户端接口中途出错，相册列表不完整。"));
        return AppListing::CutShort;
    }

    // False when the user stopped.
    bool addAlbums(const AppPage& page) {
        for (const AppPost& post : page.posts) {
            // The result of add is not used: a page of posts already listed does not end the
            // paging.
            albums_.add(post.permalink, albumOf(post));
            if (albums_.stopRequested())
                return false;
        }
        return true;
    }

    ST_PERLISTRECORD albumOf(const AppPost& post) const {
        // blogAddress_ must end with a slash, since "post/" is joined straight to it.
        return PostAlbum(post, blogAddress_ + QStringLiteral("post/") + post.permalink);
    }

    const QString blogAddress_;
    const QString domain_;
    AppState& state_;
    JobWindow& window_;
    const ST_MORESETTINGS& settings_;
    ServiceFetch fetch_;
    ListedAlbums albums_{state_, window_, true};
    bool listedAny_ = false;
};

} // namespace

QString AppBlogDomain(const QString& blogAddress, const QString& apiBase) {
    const QUrl blog = UrlOf(blogAddress);
    const QString host = blog.host().toLower();
    // The service's home is no blog's.
    if (host.endsWith(lofterDomain) && host.size() > lofterDomain.size() &&
        host != QStringLiteral("www") + lofterDomain)
        return host;
    if (host.isEmpty() || host != QUrl(apiBase).host().toLower())
        return {};
    // Part 0 is the empty text before the leading slash, so "/abc/post/x" gives "abc" and the
    // result "abc.lofter.com".
    const QString word = blog.path().section(u'/', 1, 1);
    return word.isEmpty() ? QString() : word + lofterDomain;
}

AppListing ListLofterApp(const QString& blogAddress, const QString& blogDomain,
                         const ST_MORESETTINGS& settings, AppState& state, JobWindow& window) {
    return AppReader(blogAddress, blogDomain, settings, state, window).run();
}
