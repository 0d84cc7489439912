/*
 * Carries out the subscribe, subscriptions, unsubscribe and update commands of the command line.
 * Each one checks its arguments before it opens a session, then works on the SubscriptionFile in
 * that session's work folder and returns an exit code. Results of the first three go to stdout;
 * notices, errors and the whole report of an update go to stderr. An update reads the list under a
 * lock, picks the named entries and hands them to UpdateSubscriptions, whose watcher stores each
 * entry as it ends, while a signal can stop the run from another thread.
 */
#include "clisession.h"
#include "commands.h"
#include "filterargs.h"
#include "progresswindow.h"
#include "runsummary.h"
#include "stoponsignal.h"

#include "download/poolcontrol.h"
#include "settings/downlimits.h"
#include "subscriptions/subscriptionfile.h"
#include "subscriptions/subscriptionupdate.h"

#include <QDir>
#include <QTextStream>

namespace {

// One stream serves all messages here, so they keep their order in one buffer. A line ended with
// '\n' may wait there until a later Qt::endl or the stream's destruction at exit.
QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

// Tells what reading the file changed, and why it failed; passes done on.
bool Told(bool done, const QString& notice, const QString& error) {
    // A notice can come with success as well as with failure, so it is tested apart from done and
    // told first.
    if (!notice.isEmpty())
        Err() << "skylark-cli: " << notice << Qt::endl;
    if (!done)
        Err() << "skylark-cli: " << error << Qt::endl;
    return done;
}

bool ReadList(SubscriptionFile& file, QList<Subscription>& subscriptions) {
    QString notice, error;
    const bool read = file.read(subscriptions, notice, error);
    return Told(read, notice, error);
}

// The subscriptions the names give, in the list's order, each once; all when none is named.
// False (told) when a name names none.
bool Chosen(const QList<Subscription>& subscriptions, const QStringList& names,
            QList<Subscription>& chosen) {
    // With no names every flag starts true, which selects the whole list. Otherwise names only set
    // flags, so if two names both lead to index 1 of three, the flags are {false, true, false} and
    // that entry is chosen once.
    std::vector<bool> taken(size_t(subscriptions.size()), names.isEmpty());
    for (const QString& name : names) {
        const int index = FindSubscription(subscriptions, name);
        if (index < 0) {
            Err() << "skylark-cli: no subscription \"" << name << "\" (skylark-cli subscriptions"
                  << " lists them)\n";
            return false;
        }
        taken[size_t(index)] = true;
    }
    // Copying starts only after every name was found, so a wrong name leaves chosen as it was.
    for (int i = 0; i < subscriptions.size(); ++i) {
        if (taken[size_t(i)])
            chosen.append(subscriptions[i]);
    }
    return true;
}

QString UpdateLine(const Subscription& subscription, const SubscriptionRun& run) {
    if (run.stopped)
        return QStringLiteral("%1: stopped").arg(subscription.name);
    // New posts come from the run, but pictures and the failure text from the subscription, so
    // both arguments must belong to the same entry.
    const QString line = QStringLiteral("%1: %2 new posts, %3 pictures")
                             .arg(subscription.name)
                             .arg(run.newPosts)
                             .arg(subscription.last.pictures);
    return line + (run.failed() ? QStringLiteral(", failed: ") + subscription.last.failure
                                : QStringLiteral(", done"));
}

// Saves each subscription as soon as its update is over, so that a stop or a crash later loses
// nothing of it.
class CliUpdateWatcher : public UpdateWatcher {
  public:
    // Both references are kept, so the file and the list must outlive the watcher. The list must
    // be the one being updated, since sourceStarted looks its index up there.
    CliUpdateWatcher(SubscriptionFile& file, const QList<Subscription>& subscriptions)
        : file_(file)
        , subscriptions_(subscriptions) {}

    void sourceStarted(int index) override {
        Err() << "skylark-cli: [" << index + 1 << '/' << subscriptions_.size() << "] "
              << subscriptions_[index].name << " (" << subscriptions_[index].address << ')'
              << Qt::endl;
    }
    void sourceListed(int, const SubscriptionRun&) override {}
    void sourceProgressed(int, int, int) override {}
    // Adds to the totals for the closing line, then stores the entry as updated. A failed store is
    // told and nothing more: the result does not reach the caller.
    void sourceEnded(int, const Subscription& updated, const SubscriptionRun&) override {
        total.pictures += updated.last.pictures;
        total.failedPictures += updated.last.failedPictures;
        QString notice, error;
        // Told takes the strings by reference, so it sees what store wrote into them in whatever
        // order the arguments are evaluated.
        Told(file_.store(updated, notice, error), notice, error);
    }

    struct {
        int pictures = 0;
        int failedPictures = 0;
    } total;

  private:
    SubscriptionFile& file_;
    const QList<Subscription>& subscriptions_;
};

} // namespace

int RunSubscribeCommand(const QStringList& args, const GlobalOptions& options) {
    QStringList rest = args;
    QString dir = QDir::currentPath();
    const qsizetype to = rest.indexOf(QLatin1String("--to"));
    // The value is taken out before the option, while the index still fits. A --to with nothing
    // after it stays in rest and is left to the checks below.
    if (to >= 0 && to + 1 < rest.size()) {
        dir = rest.takeAt(to + 1);
        rest.removeAt(to);
    }
    const bool likes = rest.removeAll(QLatin1String("--likes")) > 0;
    AlbumFilter filter;
    QString error;
    if (!TakeFilterArgs(rest, filter, error)) {
        Err() << "skylark-cli: " << error << '\n';
        return EXIT_USAGE;
    }
    // Options have been taken out by now, so exactly one argument, the URL, may remain; a leftover
    // that starts with -- is not accepted as one.
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--"))) {
        Err() << "usage: skylark-cli subscribe URL [--likes] [--to DIR] [FILTERS]\n" << filterUsage;
        return EXIT_USAGE;
    }
    Subscription subscription;
    // The folder is made absolute so that later updates save to the same place whatever directory
    // they are run from.
    if (!SubscriptionOf(ReadSource(rest.first(), likes), QDir(dir).absolutePath(), subscription,
                        error)) {
        Err() << "skylark-cli: " << error << '\n';
        return EXIT_USAGE;
    }
    subscription.filter = filter;
    CliSession session;
    if (!session.open(options))
        return EXIT_USAGE;
    SubscriptionFile file(session.state.workFolder);
    bool known = false;
    QString notice;
    const int number = file.add(subscription, known, notice, error);
    // A number above 0 means success, also for an address that was already subscribed; known
    // changes only the wording.
    if (!Told(number > 0, notice, error))
        return EXIT_FAILED;
    QTextStream(stdout) << (known ? "already subscribed: " : "subscribed: ") << number << ' '
                        << KindKey(subscription.kind) << ' ' << subscription.address << " -> "
                        << subscription.saveTo << '\n';
    return EXIT_DONE;
}

int RunSubscriptionsCommand(const QStringList& args, const GlobalOptions& options) {
    if (!args.isEmpty()) {
        Err() << "usage: skylark-cli subscriptions\n";
        return EXIT_USAGE;
    }
    CliSession session;
    if (!session.open(options))
        return EXIT_USAGE;
    SubscriptionFile file(session.state.workFolder);
    QList<Subscription> subscriptions;
    if (!ReadList(file, subscriptions))
        return EXIT_FAILED;
    QTextStream out(stdout);
    for (int i = 0; i < subscriptions.size(); ++i) {
        const Subscription& subscription = subscriptions[i];
        // One tab-separated line per subscription, numbered from 1. The dash keeps the time column
        // filled for one without a valid update time.
        out << i + 1 << '\t' << KindKey(subscription.kind) << '\t' << subscription.name << '\t'
            << (subscription.updated.isValid() ? UpdatedText(subscription) : QStringLiteral("-"))
            << '\t' << subscription.last.newPosts << '\t' << OutcomeText(subscription) << '\t'
            << subscription.address << '\n';
    }
    return EXIT_DONE;
}

int RunUnsubscribeCommand(const QStringList& args, const GlobalOptions& options) {
    if (args.size() != 1) {
        Err() << "usage: skylark-cli unsubscribe N|NAME\n";
        return EXIT_USAGE;
    }
    CliSession session;
    if (!session.open(options))
        return EXIT_USAGE;
    SubscriptionFile file(session.state.workFolder);
    QList<Subscription> subscriptions;
    if (!ReadList(file, subscriptions))
        return EXIT_FAILED;
    const int index = FindSubscription(subscriptions, args.first());
    QString notice, error;
    // An index below 0 skips remove, so error is still empty and the message below says that the
    // name was not found; otherwise remove's own error is told.
    if (index < 0 || !file.remove(subscriptions[index], notice, error)) {
        Told(false, notice,
             error.isEmpty() ? QStringLiteral("no subscription \"%1\"").arg(args.first()) : error);
        return EXIT_FAILED;
    }
    const QString removed = subscriptions[index].address;
    QTextStream(stdout) << "unsubscribed: " << removed << '\n';
    return EXIT_DONE;
}

int RunUpdateCommand(const QStringList& args, const GlobalOptions& options) {
    QStringList names = args;
    std::optional<int> threads;
    if (const qsizetype at = names.indexOf(QLatin1String("--threads")); at >= 0) {
        bool number = false;
        // value() gives an empty string when --threads comes last; toInt then fails and the option
        // is refused like a number out of range.
        threads = names.value(at + 1).toInt(&number);
        if (!number || *threads < THREADS_MIN || *threads > THREADS_MAX)
            threads.reset();
        // Removes the option and its value, or the option alone when it is last: with size 3 and
        // at 2, min(2, 1) removes one. A second --threads stays and ends in the usage message
        // below.
        names.remove(at, std::min<qsizetype>(2, names.size() - at));
        if (!threads) {
            Err() << "skylark-cli: --threads takes " << THREADS_MIN << " to " << THREADS_MAX
                  << '\n';
            return EXIT_USAGE;
        }
    }
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("--"))) {
            Err() << "usage: skylark-cli update [N|NAME...] [--threads N]\n";
            return EXIT_USAGE;
        }
    }
    CliSession session;
    if (!session.start(options))
        return EXIT_USAGE;
    JobSettings settings = session.state.jobSettings();
    if (threads)
        settings.down.threadCount = uint16_t(*threads);
    // Tried before the list is read, and kept in scope to the end of the function, so the lock
    // object outlives each store the watcher makes.
    UpdateLock lock(session.state.workFolder);
    if (!lock.tryLock()) {
        Err() << "skylark-cli: another update of these subscriptions is running\n";
        return EXIT_FAILED;
    }
    SubscriptionFile file(session.state.workFolder);
    QList<Subscription> subscriptions, chosen;
    if (!ReadList(file, subscriptions))
        return EXIT_FAILED;
    if (!Chosen(subscriptions, names, chosen))
        return EXIT_USAGE;

    PoolControl control;
    std::atomic<bool> stop{false};
    // Declared after the session, control and stop that its callback refers to, so it is destroyed
    // before them; its destructor joins the watching thread, which therefore never uses them after
    // their end.
    const StopOnSignal stopOnSignal(
        [&session, &control, &stop] { StopUpdate(session.state, control, stop); });
    ProgressWindow window;
    CliUpdateWatcher watcher(file, chosen);
    const std::vector<SubscriptionRun> runs =
        UpdateSubscriptions(session.state, control, window, settings, chosen, watcher, stop);
    window.endLine();
    int failed = 0, signIn = 0, done = 0, newPosts = 0;
    DownloadTally tally;
    for (const SubscriptionRun& run : runs) {
        // Done counts runs that were not stopped, failed ones included: one clean, one failed and
        // one stopped run make 2.
        done += run.stopped ? 0 : 1;
        failed += run.failed() ? 1 : 0;
        signIn += run.signInNeeded() ? 1 : 0;
        newPosts += run.newPosts;
        tally += run.tally;
    }
    PrintSummary(tally, window, session.state.listed.albumList);
    // Relies on runs holding one result for each chosen subscription, in the same order.
    for (int i = 0; i < chosen.size(); ++i)
        Err() << "skylark-cli: " << UpdateLine(chosen[i], runs[size_t(i)]) << '\n';
    if (stopOnSignal.stopped())
        Err() << "skylark-cli: stopped before the end\n";
    Err() << "skylark-cli: " << chosen.size() << " subscriptions, " << done << " updated, "
          << failed << " failed; " << newPosts << " new posts, " << watcher.total.pictures
          << " pictures, " << watcher.total.failedPictures << " failed\n";
    if (signIn > 0)
        PrintSignInHint();
    if (failed == 0)
        return EXIT_DONE;
    // Sign-in is the answer only when it explains every failure: 2 failed and 2 needing sign-in
    // give EXIT_SIGN_IN, 2 failed and 1 needing it give EXIT_FAILED.
    return failed == signIn ? EXIT_SIGN_IN : EXIT_FAILED;
}
