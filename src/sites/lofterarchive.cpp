#include "sites/lofterarchive.h"

#include "model/albumrow.h"
#include "model/appstate.h"
#include "model/filename.h"
#include "model/jobwindow.h"
#include "model/textutils.h"
#include "net/bodydecoding.h"
#include "net/fetchurl.h"
#include "sites/archivecall.h"
#include "sites/listmessages.h"

#include <QSet>

namespace {

const QString archiveTitlePrefix = QStringLiteral("归档 - ");

// The archive page gives the blog's folder name and identifier; false when it is no archive.
bool ReadBlogPage(ST_URLREQUEST& request, CUrlResponse& response, AppState& state,
                  JobWindow& window) {
    if (!FetchUrl(request, response, 0)) {
        window.messageBox(BlogUnreachableMessage());
        return false;
    }
    QString text = response.GetText(TEXT_INFLATE | TEXT_UTF8);
    if (text.isEmpty())
        return false;
    state.blogFolder = ExtractBetween(text, QStringLiteral("<title>"), QStringLiteral("</title>"),
                                      EXTRACT_CONSUME);
    if (!state.blogFolder.startsWith(archiveTitlePrefix)) {
        window.messageBox(NotArchiveMessage());
        return false;
    }
    SkipPast(archiveTitlePrefix, true, state.blogFolder);
    CleanFileName(state.blogFolder, CLEAN_FALLBACK_TIME, true);
    state.blogId =
        ExtractBetween(text, QStringLiteral("blogId="), QStringLiteral("\""), EXTRACT_CONSUME);
    if (state.blogId.isEmpty()) {
        window.messageBox(NoBlogIdMessage());
        return false;
    }
    return true;
}

ST_PERLISTRECORD AlbumOf(const ArchivePost& post, const QString& blogAddress) {
    ST_PERLISTRECORD album;
    album.name = post.title;
    album.pageUrl = blogAddress + QStringLiteral("post/") + post.permalink;
    album.picCount = -1;
    album.accessFlags = 0;
    return album;
}

} // namespace

void ListLofterArchive(const QString& blogAddress, AppState& state, JobWindow& window) {
    ST_URLREQUEST request(QString(), QString(), 20000);
    CUrlResponse response;
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    request.url = blogAddress + QStringLiteral("view");
    if (!ReadBlogPage(request, response, state, window))
        return;

    request.verb = QStringLiteral("POST");
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\n"
                                     "Referer: https://www.lofter.com/\r\n"
                                     "Content-Type: text/plain");
    request.url = blogAddress + ARCHIVE_CALL_PATH;

    // A blog is read page by page, each asking for the posts older than the last one listed,
    // until a page is not full, brings nothing new, or the user stops.
    QString timeBoundary = CurrentTimeBoundary();
    QSet<QString> listed;
    for (;;) {
        request.SetPostData(ArchiveRequestBody(state.blogId, timeBoundary));
        if (!FetchUrl(request, response, 0)) {
            window.messageBox(BlogUnreachableMessage());
            return;
        }
        const ArchivePage page = ReadArchivePage(response.GetText(TEXT_INFLATE));
        bool anyNew = false;
        for (const ArchivePost& post : page.posts) {
            if (listed.contains(post.permalink))
                continue;
            listed.insert(post.permalink);
            anyNew = true;
            if (state.ready) {
                const uint32_t count = AddAlbum(state.albumList, AlbumOf(post, blogAddress));
                ShowAlbum(state.albumList, window, int(count) - 1);
            }
            if (state.listState == LIST_STOP)
                return;
        }
        if (page.postMarkers < ARCHIVE_PAGE_SIZE || !anyNew || page.lastTime.isEmpty() ||
            state.listState == LIST_STOP)
            return;
        timeBoundary = page.lastTime;
    }
}
