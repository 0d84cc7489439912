#include "download/downalbum.h"

#include "download/downpic.h"
#include "download/fixformat.h"
#include "download/fixorder.h"
#include "download/pathfit.h"
#include "download/picpool.h"
#include "download/postprefetch.h"
#include "download/recordfiles.h"
#include "model/appstate.h"
#include "model/controlids.h"
#include "model/jobwindow.h"
#include "sites/lofterpictures.h"

namespace {

// The option bits are read live, at the moment each is used.
bool OptionSet(const AppState& state, uint16_t option) {
    return state.currentSaveParams().options & option;
}

void CollectPictures(AppState& state, JobWindow& window, PostPrefetch& prefetch, int albumIndex) {
    if (state.siteIndex > SITE_LOFTER) {
        window.messageBox(QStringLiteral("Error ListType Code."));
    } else if (state.siteIndex == SITE_LOFTER) {
        if (std::optional<QString> page = prefetch.take(albumIndex))
            GetLofterPictures(state, window, albumIndex, std::move(*page));
        else
            GetLofterPictures(state, window, albumIndex);
    }
}

// The next page is read only on a thread the pool leaves free, so the run never holds more
// connections than the user allows.
void PrefetchNextPost(const AppState& state, const ST_DOWNPARAM& params, PostPrefetch& prefetch,
                      int nextAlbum) {
    if (nextAlbum >= 0 && state.siteIndex == SITE_LOFTER &&
        state.picJobs.count() < params.threadCount)
        prefetch.start(nextAlbum, state.albumList.at(nextAlbum).pageUrl);
}

DownloadTally ListPictures(const AppState& state, int albumIndex) {
    const ST_PICJOBLIST& jobs = state.picJobs;
    const QString listName =
        FitNameComponent(state.albumList.at(albumIndex).name, QStringLiteral(".lst"));
    const uint32_t count = uint32_t(jobs.count());
    // Pictures that are in no list are as lost to the user as pictures not downloaded.
    return {count, WriteDownloadList(jobs, jobs.folder + listName) ? 0 : count};
}

DownloadTally DownloadPictures(AppState& state, PoolControl& control, JobWindow& window,
                               const ST_DOWNPARAM& params, PostPrefetch& prefetch, int nextAlbum) {
    ST_PICJOBLIST& jobs = state.picJobs;
    const uint32_t count = uint32_t(jobs.count());
    window.setControlText(IDC_STATE2, QStringLiteral("已开始下载图片"));
    PrefetchNextPost(state, params, prefetch, nextAlbum);
    const auto pool = std::make_shared<PicPool>(jobs, params);
    std::thread coordinator = StartDownPic(pool, control, window);
    if (!coordinator.joinable()) {
        window.messageBox(QStringLiteral("Create thread:DownPicFunc failed."));
        return {count, count};
    }
    coordinator.join();

    const uint32_t failed = pool->failed();
    // The record tells the next run that everything from this picture on is on disk; after a
    // stop, or with pictures missing, that would be untrue and they would never be fetched.
    if (state.downState != DOWN_ABORT && failed == 0)
        WriteDownloadRecord(jobs.urls.first(), jobs.folder);
    if (OptionSet(state, OPT_FIXFORMAT))
        FixFormatStep(jobs);
    if (OptionSet(state, OPT_FIXORDER))
        FixOrderStep(jobs);
    return {count, failed};
}

} // namespace

DownloadTally DownloadAlbum(AppState& state, PoolControl& control, JobWindow& window,
                            const ST_DOWNPARAM& params, PostPrefetch& prefetch, int albumIndex,
                            int nextAlbum) {
    CollectPictures(state, window, prefetch, albumIndex);
    if (state.picJobs.count() == 0 || state.downState == DOWN_ABORT)
        return {};
    if (OptionSet(state, OPT_THUNDERONLY))
        return ListPictures(state, albumIndex);
    return DownloadPictures(state, control, window, params, prefetch, nextAlbum);
}
