#include "download/downalbum.h"

#include "download/fixformat.h"
#include "download/fixorder.h"
#include "download/lofteralbum.h"
#include "download/pathfit.h"
#include "download/picpool.h"
#include "download/poolcontrol.h"
#include "download/postprefetch.h"
#include "download/recordfiles.h"
#include "model/jobwindow.h"
#include "settings/jobsettings.h"
#include "state/appstate.h"

bool RunStopped(const AppState& state, const PoolControl& control) {
    return state.run.downState == DOWN_ABORT || control.stopFlag();
}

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
        OfferLofterPictures(state, window, run.settings.save, albumIndex,
                            listed->chosen(run.settings.save.options & OPT_ORIGINALPIC));
        return PageFailure::None;
    }
    const ServicePage page = run.prefetch.take(
        albumIndex, AlbumPageReading(state.listed.albumList.at(albumIndex), run.settings.more),
        [&window](int seconds) { window.waiting(WaitReason::RateLimited, seconds); },
        [&state, &run] { return RunStopped(state, run.control); });
    if (page.failure != PageFailure::None)
        return page.failure;
    if (!OfferAlbumPictures(state, window, run.settings.save, run.settings.more, albumIndex, page))
        return PageFailure::ServerError;
    return PageFailure::None;
}

DownloadTally ListPictures(const AppState& state, int albumIndex) {
    const ST_PICJOBLIST& jobs = state.run.picJobs;
    const QString listName =
        FitNameComponent(state.listed.albumList.at(albumIndex).name, QStringLiteral(".lst"));
    const uint32_t count = uint32_t(jobs.count());
    // Pictures that are in no list are as lost to the user as pictures not downloaded.
    return {count, WriteDownloadList(jobs, jobs.folder + listName) ? 0 : count};
}

DownloadTally FinishAlbum(const PicPool& pool, const JobSettings& settings, QStringList* files) {
    ST_PICJOBLIST jobs = pool.jobs;
    const uint32_t count = uint32_t(jobs.count());
    const uint32_t failed = pool.failed();
    const bool cutOff = pool.completed() < count;
    // A stopped album leaves an earlier run's list alone: what it did not fetch did not fail.
    if (failed > 0 || !cutOff) {
        QStringList failedUrls;
        for (const auto& [job, why] : pool.failures())
            failedUrls.append(jobs.urls[job]);
        WriteFailedList(jobs.folder, failedUrls);
    }
    // The record tells the next run that everything from this picture on is on disk; after a
    // stop, or with pictures missing, that would be untrue and they would never be fetched.
    if (!cutOff && failed == 0)
        WriteDownloadRecord(jobs.urls.first(), jobs.folder);
    if (settings.save.options & OPT_FIXFORMAT)
        FixFormatStep(jobs);
    if (settings.save.options & OPT_FIXORDER)
        FixOrderStep(jobs);
    if (files) {
        for (const QString& name : jobs.fileNames)
            files->append(jobs.folder + name);
        for (const auto& [job, why] : pool.failures())
            (*files)[job].clear();
    }
    return {count, failed};
}
