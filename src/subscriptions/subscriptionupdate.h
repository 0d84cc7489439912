#pragma once

#include "model/jobevents.h"
#include "model/pagefailure.h"
#include "subscriptions/subscription.h"

#include <QLockFile>
#include <QString>

#include <atomic>

struct AppState;
class JobWindow;
class PoolControl;

// What one subscription's update came to.
struct SubscriptionRun {
    PageFailure listFailure = PageFailure::None;
    int newPosts = 0;
    DownloadTally tally{};
    bool stopped = false;

    bool failed() const;
    bool signInNeeded() const;
};

// Lists what the subscription's source holds past what its last update saw, downloads it into
// the subscription's folder as "下载" would, with the record of downloaded pictures as the
// safety net, and keeps in the subscription its name, the newest post seen, the time and the
// outcome. The mark moves on only when everything new was saved, so that a later update tries
// again what failed. listWindow hears the listing, runWindow the download. A stopped update
// leaves the subscription as it was.
SubscriptionRun UpdateSubscription(AppState& state, PoolControl& control, JobWindow& listWindow,
                                   JobWindow& runWindow, Subscription& subscription,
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
