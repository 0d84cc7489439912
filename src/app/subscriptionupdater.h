#pragma once

#include "download/poolcontrol.h"
#include "model/jobthread.h"
#include "state/appstate.h"
#include "subscriptions/subscriptionupdate.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// The desktop's update of subscriptions: runs on a thread of its own with a state of its own,
// so that the window's grid and jobs stay as they are, and tells what happens on the window's
// thread. Messages the jobs would show in a box are kept for the subscription they concern:
// nobody waits at a box while many sources update.
class SubscriptionUpdater : public QObject {
  public:
    // Each is set by whoever shows the update.
    struct Events {
        std::function<void(int index)> started;
        std::function<void(int index, int newPosts)> listed;
        std::function<void(int index, int albumsEnded, int albums)> progressed;
        // messages: what the update of this subscription would have shown in boxes.
        std::function<void(int index, const Subscription& updated, const SubscriptionRun& run,
                           const QStringList& messages)>
            ended;
        // The update is over: "更新完毕：…", or "更新已停止".
        std::function<void(const QString& text)> finished;
        // The service is waited out, as the text says.
        std::function<void(const QString& text)> waiting;
    };

    explicit SubscriptionUpdater(const AppState& window);
    ~SubscriptionUpdater() override;

    // Starts updating the subscriptions; false with the reason when an update runs already,
    // here or in another program.
    bool start(const QList<Subscription>& subscriptions, QString& why);
    // Ends the update under way: the transfers are cut, and what ended keeps its outcome.
    void stop();
    bool running() const;

    Events events;

  private:
    class Watcher;
    class QuietWindow;

    void run(QList<Subscription> subscriptions);
    // Carries the call over to the window's thread; dropped once the updater is gone.
    void post(std::function<void()> call);

    const AppState& window_;
    AppState state_;
    PoolControl control_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::unique_ptr<UpdateLock> lock_;
    JobThread thread_; // last: joined before the rest goes
};
