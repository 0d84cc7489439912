/*
 * Moves the options shared by the verbs from the argument list into GlobalOptions, and loads the
 * cookies of a run. TakeGlobalOptions looks each argument up in two tables, one of flags that set
 * a bool member and one of options whose reader gets the argument that follows; what is in neither
 * stays for the verb. A std::optional member left empty means that the option was not given, which
 * differs from a given 0. LoadCookies needs the options read first, as it takes the cookie file's
 * name from them.
 */
#include "globaloptions.h"

#include "net/cookiejar.h"
#include "settings/moresettings.h"

#include <QTextStream>

#include <cmath>
#include <utility>

namespace {

// Seconds from 0 to maxSeconds, as whole milliseconds.
bool ReadInterval(const QString& text, const char* option, int maxSeconds,
                  std::optional<int>& intervalMs, QString& error) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > maxSeconds) {
        error = QStringLiteral("%1 wants seconds from 0 to %2")
                    .arg(QLatin1String(option))
                    .arg(maxSeconds);
        return false;
    }
    // Rounds to the nearest millisecond: 2.5 gives 2500, and 0.0004 gives 0, the same as an
    // explicit 0.
    intervalMs = int(std::lround(seconds * 1000));
    return true;
}

bool ReadPageInterval(const QString& text, GlobalOptions& options, QString& error) {
    return ReadInterval(text, "--page-interval", PAGE_INTERVAL_MAX_SEC, options.pageIntervalMs,
                        error);
}

bool ReadApiInterval(const QString& text, GlobalOptions& options, QString& error) {
    return ReadInterval(text, "--api-interval", API_INTERVAL_MAX_SEC, options.apiIntervalMs, error);
}

bool ReadSource(const QString& text, GlobalOptions& options, QString& error) {
    static const std::pair<const char*, int> sources[] = {
        {"auto", LIST_SOURCE_AUTO}, {"web", LIST_SOURCE_WEB}, {"app", LIST_SOURCE_APP}};
    // The match is exact, so "Web" is refused.
    for (const auto& [name, source] : sources) {
        if (text == QLatin1String(name)) {
            options.listSource = source;
            return true;
        }
    }
    error = QStringLiteral("--source wants auto, web or app");
    return false;
}

// Non-numeric is a malformed command line; 0, negative and beyond what any line carries are no
// limit.
bool ReadLimitRate(const QString& text, GlobalOptions& options, QString& error) {
    bool ok = false;
    // Read as 64 bits so that a number too large for int still parses and meets the range test
    // below, which runs before the cast to int. A number beyond 64 bits counts as malformed.
    const qlonglong kilobytes = text.trimmed().toLongLong(&ok);
    if (!ok) {
        error = QStringLiteral("--limit-rate wants KB a second (0: no limit)");
        return false;
    }
    options.limitRateKBps = kilobytes > 0 && kilobytes <= LIMIT_RATE_MAX_KBPS ? int(kilobytes) : 0;
    return true;
}

// A file or folder name, taken as it is.
template <QString GlobalOptions::*name>
bool ReadName(const QString& text, GlobalOptions& options, QString&) {
    options.*name = text;
    return true;
}

// Pairs an option's spelling with the function that stores its value. read is a plain function
// pointer with one signature, which is why ReadName gets its target member as a template argument.
struct ValueOption {
    const char* name;
    bool (*read)(const QString& value, GlobalOptions& options, QString& error);
};

const ValueOption valueOptions[] = {
    {"--cookies", ReadName<&GlobalOptions::cookieFile>},
    {"--work-folder", ReadName<&GlobalOptions::workFolder>},
    {"--save-replies", ReadName<&GlobalOptions::repliesFolder>},
    {"--page-interval", ReadPageInterval},
    {"--api-interval", ReadApiInterval},
    {"--source", ReadSource},
    {"--limit-rate", ReadLimitRate},
};

// The result points into the static table above and stays valid; null means that the argument is
// no option with a value.
const ValueOption* ValueOptionNamed(const QString& name) {
    for (const ValueOption& option : valueOptions) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

// The options that take no value.
bool GlobalOptions::*FlagNamed(const QString& name) {
    // The pointers to members let TakeGlobalOptions set a flag without a case for each one.
    static const std::pair<const char*, bool GlobalOptions::*> flags[] = {
        {"--no-read-pause", &GlobalOptions::noReadPause},
        {"--save-text", &GlobalOptions::saveText}};
    for (const auto& [flagName, member] : flags) {
        if (name == QLatin1String(flagName))
            return member;
    }
    return nullptr;
}

} // namespace

bool TakeGlobalOptions(QStringList& args, GlobalOptions& options, QString& error) {
    // The loop header has no step: after a removal the next argument has moved to index i, and a
    // step would skip it. An argument that stays advances i.
    for (qsizetype i = 0; i < args.size();) {
        const QString name = args[i];
        if (bool GlobalOptions::*flag = FlagNamed(name)) {
            options.*flag = true;
            args.remove(i);
            continue;
        }
        // This knows nothing of the verbs' own options, so an argument spelled like a global
        // option is taken even where a verb's option expects its value.
        const ValueOption* option = ValueOptionNamed(name);
        if (!option) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        const QString value = args[i + 1];
        // Option and value leave together: "list --source web URL" becomes "list URL", with i now
        // at URL.
        args.remove(i, 2);
        if (!option->read(value, options, error))
            return false;
    }
    return true;
}

bool LoadCookies(const QString& workFolder, const GlobalOptions& options) {
    // A notice from loading the jar is printed but does not end the run.
    const QString notice = LoadCookieJar(workFolder);
    if (!notice.isEmpty())
        QTextStream(stderr) << "skylark-cli: " << notice << '\n';
    if (options.cookieFile.isEmpty())
        return true;
    QStringList problems;
    QTextStream err(stderr);
    if (!ImportCookieFile(options.cookieFile, problems)) {
        err << "skylark-cli: cannot read the cookie file " << options.cookieFile << '\n';
        return false;
    }
    for (const QString& problem : problems)
        err << "skylark-cli: " << options.cookieFile << ": " << problem << ", skipped\n";
    return true;
}

void PrintSignInHint() {
    QTextStream(stderr) << "skylark-cli: LOFTER wants a signed-in visitor: pass the cookie file of "
                           "a browser signed in to LOFTER with --cookies FILE, or sign in once "
                           "with the desktop app in this folder\n";
}
