#include "clisession.h"
#include "commands.h"
#include "progresswindow.h"
#include "runsummary.h"
#include "stoponsignal.h"

#include "download/poolcontrol.h"
#include "subscriptions/subscriptionfile.h"
#include "subscriptions/subscriptionupdate.h"

#include <QDir>
#include <QTextStream>

namespace {

QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

// Tells what reading the file changed, and why it failed; passes done on.
bool Told(bool done, const QString& notice, const QString& error) {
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

bool Edit(SubscriptionFile& file, const SubscriptionFile::Change& change) {
    QString notice, error;
    const bool edited = file.edit(change, notice, error);
    return Told(edited, notice, error);
}

bool SameSource(const Subscription& one, const Subscription& other) {
    return one.kind == other.kind && one.address == other.address;
}

QString LocalTime(const QDateTime& time) {
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QStringLiteral("-");
}

// The subscriptions the names give, in the list's order, each once; all when none is named.
// False (told) when a name names none.
bool Chosen(const QList<Subscription>& subscriptions, const QStringList& names,
            QList<Subscription>& chosen) {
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
    for (int i = 0; i < subscriptions.size(); ++i) {
        if (taken[size_t(i)])
            chosen.append(subscriptions[i]);
    }
    return true;
}

QString UpdateLine(const Subscription& subscription, const SubscriptionRun& run) {
    QString line = QStringLiteral("%1: %2 new posts, %3 pictures")
                       .arg(subscription.name)
                       .arg(run.newPosts)
                       .arg(subscription.last.pictures);
    if (run.stopped)
        return line + QStringLiteral(", stopped");
    return line + (run.failed() ? QStringLiteral(", failed: ") + subscription.last.failure
                                : QStringLiteral(", done"));
}

} // namespace

int RunSubscribeCommand(const QStringList& args, const GlobalOptions& options) {
    QStringList rest = args;
    QString dir = QDir::currentPath();
    const qsizetype to = rest.indexOf(QLatin1String("--to"));
    if (to >= 0 && to + 1 < rest.size()) {
        dir = rest.takeAt(to + 1);
        rest.removeAt(to);
    }
    const bool likes = rest.removeAll(QLatin1String("--likes")) > 0;
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--"))) {
        Err() << "usage: skylark-cli subscribe URL [--likes] [--to DIR]\n";
        return EXIT_USAGE;
    }
    Subscription subscription;
    QString error;
    if (!SubscriptionOf(ReadSource(rest.first(), likes), QDir(dir).absolutePath(), subscription,
                        error)) {
        Err() << "skylark-cli: " << error << '\n';
        return EXIT_USAGE;
    }
    CliSession session;
    if (!session.open(options))
        return EXIT_USAGE;
    SubscriptionFile file(session.state.workFolder);
    int number = 0;
    bool known = false;
    const bool saved = Edit(file, [&](QList<Subscription>& subscriptions) {
        for (number = 1; number <= subscriptions.size(); ++number) {
            if (SameSource(subscriptions[number - 1], subscription))
                return !(known = true);
        }
        subscriptions.append(subscription);
        return true;
    });
    if (!saved)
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
        out << i + 1 << '\t' << KindKey(subscription.kind) << '\t' << subscription.name << '\t'
            << LocalTime(subscription.updated) << '\t' << subscription.last.newPosts << '\t'
            << OutcomeText(subscription) << '\t' << subscription.address << '\n';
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
    QString removed;
    const bool saved = Edit(file, [&](QList<Subscription>& subscriptions) {
        const int index = FindSubscription(subscriptions, args.first());
        if (index < 0)
            return false;
        removed = subscriptions.takeAt(index).address;
        return true;
    });
    if (!saved)
        return EXIT_FAILED;
    if (removed.isEmpty()) {
        Err() << "skylark-cli: no subscription \"" << args.first() << "\"\n";
        return EXIT_FAILED;
    }
    QTextStream(stdout) << "unsubscribed: " << removed << '\n';
    return EXIT_DONE;
}

int RunUpdateCommand(const QStringList& args, const GlobalOptions& options) {
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--"))) {
            Err() << "usage: skylark-cli update [N|NAME...]\n";
            return EXIT_USAGE;
        }
    }
    CliSession session;
    if (!session.start(options))
        return EXIT_USAGE;
    UpdateLock lock(session.state.workFolder);
    if (!lock.tryLock()) {
        Err() << "skylark-cli: another update of these subscriptions is running\n";
        return EXIT_FAILED;
    }
    SubscriptionFile file(session.state.workFolder);
    QList<Subscription> subscriptions, chosen;
    if (!ReadList(file, subscriptions))
        return EXIT_FAILED;
    if (!Chosen(subscriptions, args, chosen))
        return EXIT_USAGE;

    PoolControl control;
    std::atomic<bool> stop{false};
    const StopOnSignal stopOnSignal(
        [&session, &control, &stop] { StopUpdate(session.state, control, stop); });
    int failed = 0, signIn = 0, newPosts = 0, pictures = 0, failedPictures = 0, done = 0;
    for (Subscription& subscription : chosen) {
        Err() << "skylark-cli: [" << done + 1 << '/' << chosen.size() << "] " << subscription.name
              << " (" << subscription.address << ')' << Qt::endl;
        ProgressWindow window;
        const SubscriptionRun run =
            UpdateSubscription(session.state, control, session.window, window, subscription, stop);
        window.endLine();
        if (run.stopped) {
            Err() << "skylark-cli: stopped before the end\n";
            break;
        }
        ++done;
        PrintSummary(run.tally, window, session.state.listed.albumList);
        // An entry removed meanwhile stays removed.
        Edit(file, [&subscription](QList<Subscription>& now) {
            for (Subscription& entry : now) {
                if (SameSource(entry, subscription)) {
                    entry = subscription;
                    return true;
                }
            }
            return false;
        });
        Err() << "skylark-cli: " << UpdateLine(subscription, run) << Qt::endl;
        failed += run.failed() ? 1 : 0;
        signIn += run.signInNeeded() ? 1 : 0;
        newPosts += run.newPosts;
        pictures += subscription.last.pictures;
        failedPictures += subscription.last.failedPictures;
    }
    Err() << "skylark-cli: " << chosen.size() << " subscriptions, " << done << " updated, "
          << failed << " failed; " << newPosts << " new posts, " << pictures << " pictures, "
          << failedPictures << " failed\n";
    if (signIn > 0)
        PrintSignInHint();
    if (failed == 0 && done == chosen.size())
        return EXIT_DONE;
    return failed > 0 && failed == signIn ? EXIT_SIGN_IN : EXIT_FAILED;
}
