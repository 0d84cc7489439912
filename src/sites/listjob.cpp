#include "sites/listjob.h"

#include "model/filename.h"
#include "model/jobthread.h"
#include "model/jobwindow.h"
#include "model/textutils.h"
#include "settings/extsettings.h"
#include "settings/recentlists.h"
#include "settings/softdata.h"
#include "sites/blogname.h"
#include "sites/listmessages.h"
#include "sites/lofteraddress.h"
#include "sites/lofterapp.h"
#include "sites/lofterarchive.h"
#include "sites/lofterbloglikes.h"
#include "sites/loftercollection.h"
#include "sites/loftermylikes.h"
#include "sites/loftertag.h"
#include "sites/siterecognition.h"
#include "state/appstate.h"

#include <stop_token>

namespace {

void CleanFolderName(QString& folder) {
    CleanFileName(folder, 0, false);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
}

// Lists through the source the settings choose, and tells which one listed the blog.
PageFailure ListLofterBlog(const QString& blogAddress, const ST_MORESETTINGS& settings,
                           AppState& state, JobWindow& window, ListSource& source) {
    const int sources = settings.listSource;
    if (sources != LIST_SOURCE_WEB) {
        // Left to itself the listing takes the archive for a blog whose address does not name
        // it to the interface; only a listing that must use the interface asks the blog.
        const QString base = AppInterfaceBase(settings);
        const QString domain = sources == LIST_SOURCE_APP
                                   ? LookUpBlogDomain(blogAddress, base, state, window)
                                   : AppBlogDomain(blogAddress, base);
        const AppListing listing = ListLofterApp(blogAddress, domain, settings, state, window);
        switch (listing) {
        case AppListing::Listed:
            source = ListSource::AppInterface;
            return PageFailure::None;
        case AppListing::NoBlog:
            return PageFailure::BlogNotFound;
        case AppListing::Stopped:
            return PageFailure::Stopped;
        case AppListing::CutShort:
            source = ListSource::AppInterface;
            return PageFailure::NoInterface;
        case AppListing::Unavailable:
            break;
        }
        if (sources == LIST_SOURCE_APP) {
            window.messageBox(QStringLiteral("无法通过客户端接口读取这个博客。"));
            return PageFailure::NoInterface;
        }
    }
    source = ListSource::Archive;
    return ListLofterArchive(blogAddress, state, window);
}

QString BlogAddressOf(QString address) {
    CutAt(QStringLiteral("post/"), address);
    if (!address.endsWith(u'\\'))
        address += u'\\';
    return address;
}

// The album of the post whose permalink a post address gives; -1 when none is.
int AlbumOfPost(const ST_ALBUMLIST& albums, const QString& permalink) {
    const QString page = QStringLiteral("post/") + permalink;
    for (int i = 0; i < albums.count(); ++i) {
        if (albums.at(i).pageUrl.endsWith(page, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Lists what the address names: a tag, a collection, the user's likes, or a blog, of which a
// post address names one album; with likes, the posts the blog liked.
void ListLofterAddress(const QString& address, bool likes, const ST_MORESETTINGS& settings,
                       AppState& state, JobWindow& window, ListEnd& end) {
    const LofterAddress named = ReadLofterAddress(address);
    if (likes) {
        if (named.kind == LofterAddress::Blog || named.kind == LofterAddress::Post) {
            ListLofterBlogLikes(BlogAddressOf(address), settings, state, window, end);
        } else {
            window.messageBox(LikesNeedABlogMessage());
            end.reason = PageFailure::NotABlogAddress;
        }
        return;
    }
    switch (named.kind) {
    case LofterAddress::MyLikes:
        ListLofterMyLikes(address, settings, state, window, end);
        return;
    case LofterAddress::Tag:
        ListLofterTag(named, address, settings, state, window, end);
        return;
    case LofterAddress::Collection:
        ListLofterCollection(named, address, settings, state, window, end);
        return;
    case LofterAddress::Other:
        window.messageBox(AcceptedAddressesText());
        end.reason = PageFailure::NotABlogAddress;
        return;
    case LofterAddress::Post:
        if (!IsServicePermalink(named.permalink)) {
            window.messageBox(
                QStringLiteral("文章地址的编号“%1”不是“博客编号_文章编号”的十六进制数。")
                    .arg(named.permalink));
            end.reason = PageFailure::NotABlogAddress;
            return;
        }
        end.reason = ListLofterBlog(BlogAddressOf(address), settings, state, window, end.source);
        end.postNamed = true;
        end.namedAlbum = AlbumOfPost(state.listed.albumList, named.permalink);
        return;
    case LofterAddress::Blog:
        end.reason = ListLofterBlog(BlogAddressOf(address), settings, state, window, end.source);
        return;
    }
}

} // namespace

bool PrepareListJob(AppState& state, JobWindow& window) {
    if (!state.ready)
        return false;
    uint8_t idle = LIST_IDLE;
    if (!state.listState.compare_exchange_strong(idle, LIST_RUNNING)) {
        state.listState = LIST_STOP;
        return false;
    }
    window.albumsCleared();
    ClearAlbums(state.listed.albumList);
    state.listed.siteSubIndex = -1;
    state.listed.siteIndex = SITE_LOFTER;
    return true;
}

void OnGetList(AppState& state, JobWindow& window, JobThread& thread, const ListRequest& request) {
    if (!PrepareListJob(state, window))
        return;
    const bool started = thread.start([&state, &window, request](std::stop_token stop) {
        const std::stop_callback stopListing(stop, [&state] {
            uint8_t running = LIST_RUNNING;
            state.listState.compare_exchange_strong(running, LIST_STOP);
        });
        GetListFunc(state, window, request);
    });
    if (!started) {
        window.messageBox(QStringLiteral("Create thread:GetListFunc failed."));
        state.listState = LIST_IDLE;
    }
}

PageFailure GetListFunc(AppState& state, JobWindow& window, const ListRequest& request) {
    LoadExtSettings(state.extSettings, state.workFolder);
    state.listed.siteIndex = SITE_LOFTER;
    state.listed.blogFolder.clear();
    state.listed.blogSubFolder.clear();

    const QString address = WithWebScheme(request.address.trimmed());
    if (address.isEmpty()) {
        window.messageBox(NoAddressMessage());
        state.listState = LIST_IDLE;
        return PageFailure::NotABlogAddress;
    }
    state.listState = LIST_RUNNING;
    window.listStarted();
    ListEnd end;
    if (!HasWebScheme(address)) {
        window.messageBox(NoAddressMessage());
        end.reason = PageFailure::NotABlogAddress;
    } else {
        state.listed.siteSubIndex = request.siteSubIndex;
        if (state.listed.siteIndex == SITE_LOFTER)
            ListLofterAddress(address, request.likes, request.settings.more, state, window, end);
    }
    if (end.reason == PageFailure::None && state.listState == LIST_STOP)
        end.reason = PageFailure::Stopped;
    CleanFolderName(state.listed.blogFolder);
    CleanFolderName(state.listed.blogSubFolder);

    end.albums = state.listed.albumList.count();
    if (end.albums > 0 && RememberRecent(state, address, RECENT_URLS))
        end.rememberedAddress = address;
    window.listEnded(end);
    // The job's very last act: a new listing must not start while this one still reads the
    // albums and the settings.
    state.listState = LIST_IDLE;
    return end.reason;
}
