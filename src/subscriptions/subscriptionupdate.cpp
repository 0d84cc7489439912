#include "subscriptions/subscriptionupdate.h"

#include "download/downjob.h"
#include "download/poolcontrol.h"
#include "sites/listjob.h"
#include "state/appstate.h"

#include <numeric>

namespace {

// The newest post of what was listed: the first like of a likes listing, else the latest
// published, which a post pinned to the top of a blog does not hide.
SeenMark NewestListed(const ST_ALBUMLIST& albums, Source::Kind kind) {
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

DownloadTally DownloadListed(AppState& state, PoolControl& control, JobWindow& window,
                             const QString& saveTo) {
    const int albums = state.listed.albumList.count();
    if (albums == 0 || !PrepareDownload(state, control))
        return {};
    std::vector<int> all(static_cast<size_t>(albums));
    std::iota(all.begin(), all.end(), 0);
    JobSettings settings = state.jobSettings();
    settings.save.options |= OPT_SKIPDOWNLOADED;
    return DownJobFunc(state, control, window, {saveTo, all, settings});
}

} // namespace

bool SubscriptionRun::failed() const {
    return stopped || listFailure != PageFailure::None || tally.failed > 0 ||
           tally.failedAlbums > 0 || tally.cutTexts > 0 || tally.signInNeeded;
}

bool SubscriptionRun::signInNeeded() const {
    return listFailure == PageFailure::SignInNeeded || tally.signInNeeded;
}

SubscriptionRun UpdateSubscription(AppState& state, PoolControl& control, JobWindow& listWindow,
                                   JobWindow& runWindow, Subscription& subscription,
                                   const std::atomic<bool>& stop) {
    SubscriptionRun run;
    if (stop || !PrepareListJob(state, listWindow))
        return {.stopped = true};
    run.listFailure = GetListFunc(state, listWindow,
                                  {.source = SourceOf(subscription),
                                   .settings = state.jobSettings(),
                                   .since = subscription.seen});
    run.newPosts = state.listed.albumList.count();
    if (!stop)
        run.tally = DownloadListed(state, control, runWindow, subscription.saveTo);
    run.stopped = stop;
    if (run.stopped)
        return run;

    QString name = state.listed.blogFolder;
    if (name.endsWith(u'/'))
        name.chop(1);
    if (!name.isEmpty())
        subscription.name = name;
    // A collection is known by its count alone: its new posts come last.
    if (!run.failed() && subscription.kind == Source::Collection)
        subscription.seen = {.postCount = state.listed.postCount};
    else if (!run.failed() && run.newPosts > 0)
        subscription.seen = NewestListed(state.listed.albumList, subscription.kind);
    subscription.updated = QDateTime::currentDateTimeUtc();
    subscription.last = {.newPosts = run.newPosts,
                         .pictures = int(run.tally.pictures - run.tally.failed),
                         .failedPictures = int(run.tally.failed),
                         .failure = FailureText(run),
                         .gone = run.listFailure == PageFailure::BlogNotFound ||
                                 run.listFailure == PageFailure::NotAnArchive};
    return run;
}

void StopUpdate(AppState& state, PoolControl& control, std::atomic<bool>& stop) {
    stop = true;
    uint8_t running = LIST_RUNNING;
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
    if (!failed.isEmpty())
        text += QStringLiteral("；失败%1个：%2").arg(failed.size()).arg(failed.join(u'、'));
    return text;
}
