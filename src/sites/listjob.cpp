#include "sites/listjob.h"

#include "model/filename.h"
#include "model/jobthread.h"
#include "model/jobwindow.h"
#include "settings/extsettings.h"
#include "settings/softdata.h"
#include "sites/blogname.h"
#include "sites/lofterapp.h"
#include "sites/lofterarchive.h"
#include "sites/lofterbloglikes.h"
#include "sites/loftercollection.h"
#include "sites/loftermylikes.h"
#include "sites/loftertag.h"
#include "sites/source.h"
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

// The album of the post whose permalink a post address gives; -1 when none is.
int AlbumOfPost(const ST_ALBUMLIST& albums, const QString& permalink) {
    const QString page = QStringLiteral("post/") + permalink;
    for (int i = 0; i < albums.count(); ++i) {
        if (albums.at(i).pageUrl.endsWith(page, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

// Lists what the source names: a tag, a collection, likes, or a blog, of which a post address
// names one album.
void ListLofterSource(const Source& source, const ST_MORESETTINGS& settings, AppState& state,
                      JobWindow& window, ListEnd& end) {
    switch (source.kind) {
    case Source::None:
        window.messageBox(source.problem);
        end.reason = PageFailure::NotABlogAddress;
        return;
    case Source::BlogLikes:
        ListLofterBlogLikes(source.blogAddress, settings, state, window, end);
        return;
    case Source::MyLikes:
        ListLofterMyLikes(source.address, settings, state, window, end);
        return;
    case Source::Tag:
        ListLofterTag(source.named, source.address, settings, state, window, end);
        return;
    case Source::Collection:
        ListLofterCollection(source.named, source.address, settings, state, window, end);
        return;
    case Source::Post:
        end.reason = ListLofterBlog(source.blogAddress, settings, state, window, end.source);
        end.postNamed = true;
        end.namedAlbum = AlbumOfPost(state.listed.albumList, source.named.permalink);
        return;
    case Source::Blog:
        end.reason = ListLofterBlog(source.blogAddress, settings, state, window, end.source);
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
    state.listed.stopAt = request.since;
    state.listed.window = request.window;
    state.listed.reachedStop = false;
    state.listed.postCount = -1;
    state.listed.source = SourceFactsOf(request.source);

    const Source& source = request.source;
    if (source.address.isEmpty()) {
        window.messageBox(source.problem);
        state.listState = LIST_IDLE;
        return PageFailure::NotABlogAddress;
    }
    state.listState = LIST_RUNNING;
    window.listStarted();
    ListEnd end;
    state.listed.siteSubIndex = request.siteSubIndex;
    ListLofterSource(source, request.settings.more, state, window, end);
    // An update that came to the post it saw last time, or a listing that came past the window,
    // has listed all that was asked for.
    if (state.listed.reachedStop)
        end.reason = PageFailure::None;
    else if (end.reason == PageFailure::None && state.listState == LIST_STOP)
        end.reason = PageFailure::Stopped;
    // The folder is named as the source is: the collection's name, the tag, the blog's title.
    if (state.listed.source.title.isEmpty())
        state.listed.source.title = state.listed.blogFolder.trimmed();
    CleanFolderName(state.listed.blogFolder);
    CleanFolderName(state.listed.blogSubFolder);

    end.albums = state.listed.albumList.count();
    end.address = source.address;
    window.listEnded(end);
    // The job's very last act: a new listing must not start while this one still reads the
    // albums and the settings.
    state.listState = LIST_IDLE;
    return end.reason;
}
