/*
 * Runs an update of subscriptions on a worker thread and reports it through events on the thread
 * the updater lives in. start copies the settings, takes the update lock and launches run, which
 * hands UpdateSubscriptions a window that collects messages and a watcher that stores each result.
 * Both pass their news on through post, so event handlers never run on the worker. running_ stays
 * true until the queued final call has run, which keeps start from touching state_ and lock_ while
 * the worker uses them.
 */
#include "subscriptionupdater.h"

#include "frontend/statustexts.h"
#include "model/jobwindow.h"
#include "subscriptions/subscriptionfile.h"

#include <QMetaObject>

#include <mutex>

// The jobs' events of an update: boxes become notes of the subscription under way, the waits
// are told, the rest the watcher tells.
class SubscriptionUpdater::QuietWindow : public JobWindow {
  public:
    explicit QuietWindow(SubscriptionUpdater& updater)
        : updater_(updater) {}

    // Hands over the notes gathered so far and leaves the list empty, in one step under the mutex,
    // so a note arriving meanwhile is neither lost nor reported twice.
    QStringList takeMessages() {
        const std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

    void messageBox(const QString& text) override { note(text); }
    void signInNeeded(const SignInNeed& need) override { note(SignInText(need, FrontEnd::Window)); }
    void albumsCleared() override {}
    void listStarted() override {}
    void albumFound(const AlbumRow&) override {}
    void listProgressed(const ListProgress&) override {}
    void listEnded(const ListEnd&) override {}
    void runStarted(const RunStart&) override {}
    void albumStarted(const AlbumStart&) override {}
    void picturesCounted(int, int) override {}
    void picturesFound(int, int) override {}
    void picturesStarted(int, int) override {}
    void pictureFinished(const PictureEnd&) override {}
    void albumFinished(const AlbumEnd&) override {}
    void runFinished(const RunEnd&) override {}
    void waiting(WaitReason why, int seconds) override {
        const QString text = WaitText(why, seconds);
        // The call captures the updater and not this: the QuietWindow lives on the stack of run
        // and may be gone when the queued call is carried out.
        updater_.post([updater = &updater_, text] { updater->events.waiting(text); });
    }

  private:
    void note(const QString& text) {
        const std::lock_guard lock(mutex_);
        // The same text is kept once per subscription, however many jobs report it.
        if (!messages_.contains(text))
            messages_.append(text);
    }

    SubscriptionUpdater& updater_;
    std::mutex mutex_;
    QStringList messages_;
};

// Saves each subscription once its update is over and tells the window.
class SubscriptionUpdater::Watcher : public UpdateWatcher {
  public:
    Watcher(SubscriptionUpdater& updater, QuietWindow& window)
        : updater_(updater)
        , window_(window)
        , file_(updater.state_.workFolder) {}

    void sourceStarted(int index) override {
        updater_.post([updater = &updater_, index] { updater->events.started(index); });
    }
    void sourceListed(int index, const SubscriptionRun& run) override {
        updater_.post([updater = &updater_, index, posts = run.newPosts] {
            updater->events.listed(index, posts);
        });
    }
    void sourceProgressed(int index, int ended, int albums) override {
        updater_.post([updater = &updater_, index, ended, albums] {
            updater->events.progressed(index, ended, albums);
        });
    }
    void sourceEnded(int index, const Subscription& updated, const SubscriptionRun& run) override {
        // Taken at the end of each source, so that the next one starts with an empty list and gets
        // only its own notes.
        QStringList messages = window_.takeMessages();
        QString notice, error;
        file_.store(updated, notice, error);
        for (const QString& text : {notice, error}) {
            if (!text.isEmpty())
                messages.append(text);
        }
        totalPictures += updated.last.pictures;
        updater_.post([updater = &updater_, index, updated, run, messages] {
            updater->events.ended(index, updated, run, messages);
        });
    }

    int totalPictures = 0;

  private:
    SubscriptionUpdater& updater_;
    QuietWindow& window_;
    SubscriptionFile file_;
};

SubscriptionUpdater::SubscriptionUpdater(const AppState& window)
    : window_(window) {}

// stop only asks the worker to end. The wait comes afterwards, when thread_ is destroyed as the
// first of the members; calls still queued by then are discarded with the QObject.
SubscriptionUpdater::~SubscriptionUpdater() {
    stop();
}

bool SubscriptionUpdater::start(const QList<Subscription>& subscriptions, QString& why) {
    if (running_) {
        why = QStringLiteral("订阅正在更新。");
        return false;
    }
    // Has to come before the lock is made, since the lock is placed by state_'s work folder.
    CopySettings(window_, state_);
    lock_ = std::make_unique<UpdateLock>(state_.workFolder);
    if (!lock_->tryLock()) {
        why = QStringLiteral("另一个程序正在更新这些订阅，请等它结束。");
        return false;
    }
    // Cleared before running_ is raised: stop acts only while running_ is true, so its request
    // cannot be overwritten here.
    stop_ = false;
    running_ = true;
    if (!thread_.start([this, subscriptions](std::stop_token) { run(subscriptions); })) {
        running_ = false;
        why = QStringLiteral("Create thread:UpdateSubscriptions failed.");
        return false;
    }
    return true;
}

void SubscriptionUpdater::stop() {
    if (running_)
        StopUpdate(state_, control_, stop_);
}

bool SubscriptionUpdater::running() const {
    return running_;
}

void SubscriptionUpdater::post(std::function<void()> call) {
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void SubscriptionUpdater::run(QList<Subscription> subscriptions) {
    QuietWindow window(*this);
    Watcher watcher(*this, window);
    const std::vector<SubscriptionRun> runs = UpdateSubscriptions(
        state_, control_, window, state_.jobSettings(), subscriptions, watcher, stop_);
    int newPosts = 0;
    QStringList failed;
    for (size_t i = 0; i < runs.size(); ++i) {
        newPosts += runs[i].newPosts;
        if (runs[i].failed())
            failed.append(subscriptions[qsizetype(i)].name);
    }
    const QString text =
        stop_ ? QStringLiteral("更新已停止")
              : UpdateEndText(int(subscriptions.size()), newPosts, watcher.totalPictures, failed);
    // Released before the final call is posted, so that a finished handler that starts another
    // update finds the lock free. running_ is lowered ahead of the handler for the same reason.
    lock_.reset();
    post([this, text] {
        running_ = false;
        events.finished(text);
    });
}
