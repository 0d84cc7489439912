#include "download/downalbum.h"

#include "download/downpic.h"
#include "download/fixformat.h"
#include "download/fixorder.h"
#include "download/lofteralbum.h"
#include "download/pathfit.h"
#include "download/picpool.h"
#include "download/pictureworkers.h"
#include "download/poolcontrol.h"
#include "download/postprefetch.h"
#include "download/recordfiles.h"
#include "model/jobwindow.h"
#include "state/appstate.h"

namespace {

bool OptionSet(const RunContext& run, uint16_t option) {
    return run.settings.save.options & option;
}

bool Stopped(const AppState& state, const PoolControl& control) {
    return state.run.downState == DOWN_ABORT || control.stopFlag();
}

// Reads the album's post page and has the site adapter collect its pictures; the page's
// failure when it could not be read.
PageFailure CollectPictures(AppState& state, RunContext& run, int albumIndex) {
    JobWindow& window = run.window;
    if (state.listed.siteIndex > SITE_LOFTER) {
        window.messageBox(QStringLiteral("Error ListType Code."));
        return PageFailure::None;
    }
    if (state.listed.siteIndex < SITE_LOFTER)
        return PageFailure::None;
    // An album the listing gave its pictures needs no post page.
    if (const auto& listed = state.listed.albumList.at(albumIndex).listedPictures) {
        OfferLofterPictures(state, window, run.settings.save, albumIndex, *listed);
        return PageFailure::None;
    }
    const ServicePage page = run.prefetch.take(
        albumIndex, state.listed.albumList.at(albumIndex).pageUrl,
        [&window](int seconds) { window.waiting(WaitReason::RateLimited, seconds); },
        [&state, &run] { return Stopped(state, run.control); });
    if (page.failure == PageFailure::None)
        GetLofterPictures(state, window, run.settings.save, albumIndex, page.text);
    return page.failure;
}

// The next page is read only on a thread the pool leaves free, so the run never holds more
// connections than the user allows.
void PrefetchNextPost(const AppState& state, RunContext& run, int nextAlbum) {
    if (nextAlbum >= 0 && state.listed.siteIndex == SITE_LOFTER &&
        !state.listed.albumList.at(nextAlbum).listedPictures &&
        state.run.picJobs.count() < run.settings.down.threadCount)
        run.prefetch.start(nextAlbum, state.listed.albumList.at(nextAlbum).pageUrl);
}

DownloadTally ListPictures(const AppState& state, int albumIndex) {
    const ST_PICJOBLIST& jobs = state.run.picJobs;
    const QString listName =
        FitNameComponent(state.listed.albumList.at(albumIndex).name, QStringLiteral(".lst"));
    const uint32_t count = uint32_t(jobs.count());
    // Pictures that are in no list are as lost to the user as pictures not downloaded.
    return {count, WriteDownloadList(jobs, jobs.folder + listName) ? 0 : count};
}

DownloadTally DownloadPictures(AppState& state, RunContext& run, int albumIndex, int nextAlbum) {
    ST_PICJOBLIST& jobs = state.run.picJobs;
    const uint32_t count = uint32_t(jobs.count());
    run.window.picturesStarted(albumIndex, int(count));
    if (run.workers.count() == 0) {
        run.window.messageBox(QStringLiteral("Create thread:DownPicFunc failed."));
        return {count, count};
    }
    PrefetchNextPost(state, run, nextAlbum);
    const auto pool =
        std::make_shared<PicPool>(jobs, run.settings.down, run.settings.more, albumIndex);
    DownPicFunc(pool, run.control, run.window, run.workers);

    const uint32_t failed = pool->failed();
    // A stopped run leaves an earlier run's list alone: what it did not fetch did not fail.
    if (failed > 0 || state.run.downState != DOWN_ABORT) {
        QStringList failedUrls;
        for (const auto& [job, why] : pool->failures())
            failedUrls.append(jobs.urls[job]);
        WriteFailedList(jobs.folder, failedUrls);
    }
    // The record tells the next run that everything from this picture on is on disk; after a
    // stop, or with pictures missing, that would be untrue and they would never be fetched.
    if (state.run.downState != DOWN_ABORT && failed == 0)
        WriteDownloadRecord(jobs.urls.first(), jobs.folder);
    if (OptionSet(run, OPT_FIXFORMAT))
        FixFormatStep(jobs);
    if (OptionSet(run, OPT_FIXORDER))
        FixOrderStep(jobs);
    return {count, failed};
}

} // namespace

AlbumResult DownloadAlbum(AppState& state, RunContext& run, int albumIndex, int nextAlbum) {
    const PageFailure failure = CollectPictures(state, run, albumIndex);
    if (failure == PageFailure::Stopped)
        return {.failure = failure};
    if (failure != PageFailure::None)
        return {{.failedAlbums = 1}, failure};
    if (state.run.picJobs.count() == 0 || state.run.downState == DOWN_ABORT)
        return {};
    if (OptionSet(run, OPT_THUNDERONLY))
        return {ListPictures(state, albumIndex)};
    return {DownloadPictures(state, run, albumIndex, nextAlbum)};
}
