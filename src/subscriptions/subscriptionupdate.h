#pragma once

#include "model/jobevents.h"
#include "model/pagefailure.h"
#include "settings/jobsettings.h"
#include "subscriptions/subscription.h"

#include <QList>
#include <QLockFile>
#include <QString>

#include <atomic>
#include <vector>

struct AppState;
class JobWindow;
class PoolControl;

// What one subscription's update came to.
struct SubscriptionRun {
    PageFailure listFailure = PageFailure::None;
    int newPosts = 0; // listed since the last update and let through by the filter
    DownloadTally tally{};
    int albumsEnded = 0; // of its new posts' albums, those the download finished
    // What the subscription's filter reads that its listing gave of no post: nothing of it
    // was taken, rather than every post left out for want of facts.
    QStringList missingFields{};
    bool stopped = false; // the update ended before this subscription's had

    bool failed() const;
    bool signInNeeded() const;
};

// What the front-end hears of an update beside the listings' and the download's own events.
// Calls come from the update's thread, sourceProgressed also from the download's.
class UpdateWatcher {
  public:
    // The subscription's listing starts; it ended with what it found.
    virtual void sourceStarted(int index) = 0;
    virtual void sourceListed(int index, const SubscriptionRun& run) = 0;
    // Another album of its new posts has ended.
    virtual void sourceProgressed(int index, int albumsEnded, int albums) = 0;
    // The subscription's update is over: its name, mark, time and outcome are set.
    virtual void sourceEnded(int index, const Subscription& updated,
                             const SubscriptionRun& run) = 0;

  protected:
    ~UpdateWatcher() = default;
};

// Updates the subscriptions: lists each in turn (the service's limits are per client) up to
// the newest post its last update saw, then downloads the new posts of all of them in one run,
// so that the pool of workers stays full across sources, each into its own folder as "下载"
// would, with the record of downloaded pictures as the safety net. A subscription's mark moves
// on only when everything new of it was saved, so that a later update tries again what failed;
// a stopped update leaves the marks as they were. window hears the listings and the download,
// which runs with the settings.
std::vector<SubscriptionRun> UpdateSubscriptions(AppState& state, PoolControl& control,
                                                 JobWindow& window, const JobSettings& settings,
                                                 QList<Subscription>& subscriptions,
                                                 UpdateWatcher& watcher,
                                                 const std::atomic<bool>& stop);

// Sets stop and ends the listing or the download under way; any thread.
void StopUpdate(AppState& state, PoolControl& control, std::atomic<bool>& stop);

// Held by the one update of a work folder's subscriptions that runs at a time.
class UpdateLock {
  public:
    explicit UpdateLock(const QString& workFolder);
    // False when another update holds it.
    bool tryLock();

  private:
    QLockFile lock_;
};

// The end of an update of many subscriptions: "更新完毕：N个订阅，新帖子M篇，图片K张" and the
// names of those that failed.
QString UpdateEndText(int subscriptions, int newPosts, int pictures, const QStringList& failed);
