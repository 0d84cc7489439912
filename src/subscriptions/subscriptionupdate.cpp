/*
 * Updates subscriptions in two passes: the sources are listed one after another and their new,
 * filtered albums moved into one merged list, then a single download takes that list. Vectors
 * parallel to the subscriptions carry each source's run, name, new mark and first album index
 * between the passes. Both passes work through state.listed, so a source's albums must be taken
 * out of it before the next listing begins. A source without new posts is concluded right after
 * its listing, the others after the download, and a stopped one not at all.
 */
#include "subscriptions/subscriptionupdate.h"

#include "download/downjob.h"
#include "download/pathfit.h"
#include "download/poolcontrol.h"
#include "sites/listjob.h"
#include "state/appstate.h"
#include "subscriptions/sourcetally.h"

#include <algorithm>
#include <numeric>

namespace {

// The newest post of what was listed: the first like of a likes listing, else the latest
// published, which a post pinned to the top of a blog does not hide.
SeenMark NewestListed(const ST_ALBUMLIST& albums, Source::Kind kind) {
    // The first album sets the mark whatever its time; a later one replaces it only when published
    // strictly later. Times 50, 90, 70 give the album of 90, while a likes listing stays with the
    // 50.
    SeenMark mark;
    for (int i = 0; i < albums.count(); ++i) {
        const ST_PERLISTRECORD& album = albums.at(i);
        const bool likes = kind == Source::BlogLikes || kind == Source::MyLikes;
        if (i > 0 && (likes || album.publishTime <= mark.newestTime))
            continue;
        mark.newestPermalink = album.pageUrl.mid(album.pageUrl.lastIndexOf(u"post/") + 5);
        mark.newestTime = album.publishTime;
    }
    return mark;
}

QString FailureText(const SubscriptionRun& run) {
    QStringList failures;
    switch (run.listFailure) {
    case PageFailure::None:
        break;
    case PageFailure::BlogNotFound:
    case PageFailure::NotAnArchive:
        failures << QStringLiteral("博客不存在");
        break;
    case PageFailure::SignInNeeded:
        failures << QStringLiteral("需要登录");
        break;
    default:
        failures << QStringLiteral("相册列表不完整");
        break;
    }
    if (!run.missingFields.isEmpty())
        failures << QStringLiteral("列表没有给出筛选需要的%1").arg(run.missingFields.join(u'、'));
    if (!run.missingFields.isEmpty())
        failures << QStringLiteral("列表没有给出筛选需要的%1").arg(run.missingFields.join(u'、'));
    // The listing's own failure may already have added these words; the check keeps them from
    // appearing twice.
    if (run.tally.signInNeeded && run.listFailure != PageFailure::SignInNeeded)
        failures << QStringLiteral("需要登录");
    if (run.tally.failedAlbums > 0)
        failures << QStringLiteral("%1个相册无法读取").arg(run.tally.failedAlbums);
    if (run.tally.failed > 0)
        failures << QStringLiteral("图片失败%1张").arg(run.tally.failed);
    if (run.tally.cutTexts > 0)
        failures << QStringLiteral("%1篇帖子文字不完整").arg(run.tally.cutTexts);
    return failures.join(QStringLiteral("，"));
}

// Leaves out of the listed albums those the filter does not let through; all of them when the
// listing gave nothing the filter reads.
void LeaveOut(const AlbumFilter& filter, bool judgeable, ST_ALBUMLIST& listed) {
    // An empty filter keeps every album, even when judgeable is false.
    if (filter.empty())
        return;
    const FilterMatcher matcher(filter);
    std::erase_if(listed.records, [&](const std::unique_ptr<ST_PERLISTRECORD>& album) {
        return !judgeable || !matcher.passes(*album);
    });
}

// The listed albums join the run's: moved, with the folder their source's albums go into.
void TakeAlbums(ST_ALBUMLIST& listed, const QString& folder, ST_ALBUMLIST& run) {
    for (std::unique_ptr<ST_PERLISTRECORD>& album : listed.records) {
        album->sourceFolder = folder;
        run.records.push_back(std::move(album));
    }
    ClearAlbums(listed);
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Downloads the albums of the run in one run of the pool; the front-end sees their grid
// numbers in the run's order.
void DownloadAll(AppState& state, PoolControl& control, SourceTally& window, JobSettings settings,
                 const QString& saveTo) {
    // When the download cannot be prepared nothing is fetched: the ended albums stay below the new
    // posts, which failed() counts as a failure, so the marks stay too.
    const int albums = state.listed.albumList.count();
    if (albums == 0 || !PrepareDownload(state, control))
        return;
    std::vector<int> all(static_cast<size_t>(albums));
    std::iota(all.begin(), all.end(), 0);
    // A source that failed is listed again from its old mark, so posts already saved come back;
    // this option passes over their pictures. settings is a copy, so the caller's options stay as
    // they were.
    settings.save.options |= OPT_SKIPDOWNLOADED;
    settings.save.options &= uint16_t(~OPT_OPENFOLDER);
    // The run holds the new posts of many sources: no one book is theirs.
    settings.more.makeBook = false;
    // It still names the folder of the source listed last, which is not that of the other sources'
    // albums.
    state.listed.blogFolder.clear();
    DownJobFunc(state, control, window,
                {.savePath = saveTo,
                 .selection = std::move(all),
                 .settings = settings,
                 .rememberSavePath = false});
}

// Sets the subscription's name, mark, time and outcome from what its update came to.
void Conclude(Subscription& subscription, const SubscriptionRun& run, const QString& name,
              const SeenMark& newest) {
    if (!name.isEmpty())
        subscription.name = name;
    // After a failure the old mark stays, so the next update lists the same posts again.
    if (!run.failed())
        subscription.seen = newest;
    subscription.updated = QDateTime::currentDateTimeUtc();
    // tally.pictures includes the failed ones: 20 with 2 failed are recorded as 18.
    subscription.last = {.newPosts = run.newPosts,
                         .pictures = int(run.tally.pictures - run.tally.failed),
                         .failedPictures = int(run.tally.failed),
                         .failure = FailureText(run),
                         .gone = run.listFailure == PageFailure::BlogNotFound ||
                                 run.listFailure == PageFailure::NotAnArchive};
}

} // namespace

// With new posts this stays true until all their albums have ended, so it tells the outcome only
// after the download. 5 new posts with 3 ended albums are a failure even if no picture failed.
bool SubscriptionRun::failed() const {
    return stopped || listFailure != PageFailure::None || !missingFields.isEmpty() ||
           !missingFields.isEmpty() || albumsEnded < newPosts || tally.failed > 0 ||
           tally.failedAlbums > 0 || tally.cutTexts > 0 || tally.signInNeeded;
}

bool SubscriptionRun::signInNeeded() const {
    return listFailure == PageFailure::SignInNeeded || tally.signInNeeded;
}

std::vector<SubscriptionRun> UpdateSubscriptions(AppState& state, PoolControl& control,
                                                 JobWindow& window, const JobSettings& settings,
                                                 QList<Subscription>& subscriptions,
                                                 UpdateWatcher& watcher,
                                                 const std::atomic<bool>& stop) {
    const int count = int(subscriptions.size());
    const auto size = static_cast<size_t>(count);
    std::vector<SubscriptionRun> runs(size);
    std::vector<QString> names(size);
    std::vector<SeenMark> newest(size);
    // Where each source's albums begin in the merged list: sources with 3, 0 and 2 new posts get
    // 0, 3 and 3.
    std::vector<int> firsts(size);
    ST_ALBUMLIST albums;
    for (int i = 0; i < count; ++i) {
        Subscription& subscription = subscriptions[i];
        SubscriptionRun& run = runs[size_t(i)];
        firsts[size_t(i)] = albums.count();
        // A source not reached keeps newPosts at 0 and is marked stopped, so neither pass
        // concludes it and its subscription stays unchanged.
        if (stop || !PrepareListJob(state, window)) {
            run.stopped = true;
            continue;
        }
        watcher.sourceStarted(i);
        run.listFailure = GetListFunc(state, window,
                                      {.source = SourceOf(subscription),
                                       .settings = settings,
                                       .since = subscription.seen,
                                       .window = WindowOf(subscription.filter)});
        run.stopped = stop;
        // chopped() takes the bool as a count: 1 cuts the trailing slash, 0 cuts nothing.
        names[size_t(i)] = state.listed.blogFolder.chopped(state.listed.blogFolder.endsWith(u'/'));
        // A collection is known by its count alone: its new posts come last.
        if (subscription.kind == Source::Collection)
            newest[size_t(i)] = {.postCount = state.listed.postCount};
        else
            newest[size_t(i)] = state.listed.albumList.count() > 0
                                    ? NewestListed(state.listed.albumList, subscription.kind)
                                    : subscription.seen;
        // The mark was taken before the filter thins the list, so posts the filter leaves out
        // still count as seen. Missing fields must also be looked for first, as they decide
        // whether the filter can judge at all.
        run.missingFields = MissingFields(subscription.filter, state.listed.albumList);
        LeaveOut(subscription.filter, run.missingFields.isEmpty(), state.listed.albumList);
        run.newPosts = state.listed.albumList.count();
        TakeAlbums(state.listed.albumList,
                   WithSlash(subscription.saveTo) + FittedFolder(state.listed.blogFolder), albums);
        watcher.sourceListed(i, run);
        if (run.newPosts == 0 && !run.stopped) {
            Conclude(subscription, run, names[size_t(i)], newest[size_t(i)]);
            watcher.sourceEnded(i, subscription, run);
        }
    }

    SourceTally tally(window, firsts, albums.count(), [&watcher](int source, int ended, int of) {
        watcher.sourceProgressed(source, ended, of);
    });
    // DownloadAll reads its albums from state.listed, whose own list TakeAlbums emptied after each
    // listing.
    std::swap(state.listed.albumList, albums);
    const auto withAlbums = std::find_if(
        runs.begin(), runs.end(), [](const SubscriptionRun& run) { return run.newPosts > 0; });
    if (!stop && withAlbums != runs.end())
        DownloadAll(state, control, tally, settings,
                    WithSlash(subscriptions[int(withAlbums - runs.begin())].saveTo));
    for (int i = 0; i < count; ++i) {
        SubscriptionRun& run = runs[size_t(i)];
        if (run.newPosts == 0 || run.stopped)
            continue;
        run.tally = tally.tally(i);
        run.albumsEnded = tally.albumsEnded(i);
        // A stop during the download also leaves out sources whose albums had all ended: their
        // marks stay and the next update lists those posts again.
        run.stopped = stop;
        if (run.stopped)
            continue;
        Conclude(subscriptions[i], run, names[size_t(i)], newest[size_t(i)]);
        watcher.sourceEnded(i, subscriptions[i], run);
    }
    return runs;
}

void StopUpdate(AppState& state, PoolControl& control, std::atomic<bool>& stop) {
    // Set first, so that the loop over the sources starts no further listing once the current one
    // ends.
    stop = true;
    uint8_t running = LIST_RUNNING;
    // Only a running listing is told to stop. Between two sources the exchange changes nothing and
    // stop alone ends the update.
    state.listState.compare_exchange_strong(running, LIST_STOP);
    StopDownload(state, control);
}

UpdateLock::UpdateLock(const QString& workFolder)
    : lock_(workFolder + QStringLiteral("subscriptions.json.update.lock")) {}

bool UpdateLock::tryLock() {
    return lock_.tryLock(0);
}

QString UpdateEndText(int subscriptions, int newPosts, int pictures, const QStringList& failed) {
    QString text = QStringLiteral("更新完毕：%1个订阅，新帖子%2篇，图片%3张")
                       .arg(subscriptions)
                       .arg(newPosts)
                       .arg(pictures);
    // The names go in last, so a "%1" inside one is not taken for a placeholder.
    if (!failed.isEmpty())
        text += QStringLiteral("；失败%1个：%2").arg(failed.size()).arg(failed.join(u'、'));
    return text;
}
