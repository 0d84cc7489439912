/*
 * Turns one post into picture jobs in two halves: AlbumPageReading builds the fetch, and
 * OfferAlbumPictures later parses what that fetch brought. Both choose their route by
 * album.detailPost, so it must stay the same between the two calls: one route reads the page's
 * text, the other the reply's bytes. The routes meet in OfferLofterPictures, which hands the
 * addresses to AddPictureJob one by one.
 */
#include "download/lofteralbum.h"

#include "download/picturejob.h"
#include "model/filename.h"
#include "model/jobwindow.h"
#include "settings/moresettings.h"
#include "sites/lofterdetail.h"
#include "sites/lofterpost.h"
#include "sites/lofterpostfacts.h"
#include "sites/lofterpostpictures.h"
#include "sites/lofterposttext.h"
#include "sites/pictureaddress.h"
#include "state/appstate.h"

int GetLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                      int albumIndex, const QString& pageText) {
    // Entities are decoded in a copy, because OfferAlbumPictures still reads the facts and the
    // text from the page as written.
    QString decoded = pageText;
    DecodeHtmlEntities(decoded);
    const QStringList pictures = LofterPostPictures(decoded);
    window.picturesCounted(albumIndex, int(pictures.size()));
    OfferLofterPictures(state, window, params, albumIndex, pictures);
    return int(pictures.size());
}

void OfferLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                         int albumIndex, const QStringList& addresses) {
    const QString headers = LofterPictureHeaders(state.listed.albumList.at(albumIndex).pageUrl);
    const bool original = params.options & OPT_ORIGINALPIC;
    for (const QString& address : addresses) {
        // The number follows the run's offered() count, not the loop: with none offered yet the
        // first is 图片1.
        const QString description = QStringLiteral("图片%1").arg(state.run.picJobs.offered() + 1);
        AddPictureJob(state, window, params, NormalPictureAddress(address, original), description,
                      headers, albumIndex);
        // One read into a local lets both comparisons see the same value of an atomic that can
        // change meanwhile. The check comes after the offer, so the first address is offered even
        // when a stop is already set.
        const uint8_t downState = state.run.downState;
        if (downState == DOWN_ALBUMDONE || downState == DOWN_ABORT)
            return;
    }
}

PageReading AlbumPageReading(const ST_PERLISTRECORD& album, const ST_MORESETTINGS& settings) {
    // The lambda owns copies of the post and the settings, so it can run later without touching
    // the album record.
    if (album.detailPost)
        return [post = *album.detailPost, settings](const ServiceFetch& fetch) {
            return FetchPostDetail(settings, post, fetch);
        };
    return [pageUrl = album.pageUrl](const ServiceFetch& fetch) {
        return FetchLofterPost(pageUrl, fetch);
    };
}

bool OfferAlbumPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                        const ST_MORESETTINGS& settings, int albumIndex, const ServicePage& page) {
    ST_PERLISTRECORD& album = state.listed.albumList.at(albumIndex);
    if (!album.detailPost) {
        const int pictures = GetLofterPictures(state, window, params, albumIndex, page.text);
        // The archive lists neither tags nor heat; the filters and the grid read them once known.
        if (const std::optional<PostFacts> facts = LofterPostPageFacts(page.text))
            LearnPostFacts(album, *facts);
        // A book shows the text too.
        if ((settings.saveText || settings.makeBook) && !album.text)
            album.text = LofterPostPageText(page.text, pictures, album.title);
        return true;
    }
    // An unreadable reply leaves here, before the album's text is replaced or any picture is
    // counted.
    const std::optional<AppPost> post = ReadPostDetail(page.bytes, settings.downloadVideos);
    if (!post)
        return false;
    // The tag's list gave only a glimpse of the post; its own call gives what it says.
    album.text = post->text;
    window.picturesCounted(albumIndex, int(post->pictures.size()));
    OfferLofterPictures(state, window, params, albumIndex,
                        post->listedPictures().chosen(params.options & OPT_ORIGINALPIC));
    return true;
}
