/*
 * Runs the download verb: it reads the arguments, gathers the addresses, starts one session and
 * downloads the addresses in turn. For each address DownloadSource lists the albums, narrows them
 * by named post, ranges and filter, builds the settings for this run and hands all to the download
 * job. What came of it returns as a SourceResult, from which both the printed lines and the exit
 * code are derived. With a single address from the command line that exit code is the verb's own;
 * otherwise DownloadSources prints a line per address and sums them up.
 */
#include "addressfile.h"
#include "clisession.h"
#include "commands.h"
#include "downloadargs.h"
#include "filterargs.h"
#include "progresswindow.h"
#include "runsummary.h"
#include "stoponsignal.h"

#include "download/downjob.h"
#include "download/poolcontrol.h"
#include "frontend/statustexts.h"
#include "net/urlparse.h"

#include <QFileInfo>
#include <QTextStream>

#include <numeric>

namespace {

const char* const usage =
    "usage: skylark-cli download URL...|--input-file FILE|--likes BLOG --to DIR [--albums LIST]\n"
    "           [--threads N] [--timeout S] [--min-kb N] [--max-kb N]\n"
    "           [--name-base desc|seq|url]\n"
    "           [--prefix T] [--suffix T] [--replace FROM --with TO] [--album-prefix T]\n"
    "           [--album-suffix T]\n"
    "           [--no-album-folder] [--list-only] [--orig-names] [--fix-format] [--fix-order]\n"
    "           [--skip-downloaded] [--original|--no-original] [--one-album-at-a-time] [--epub]\n"
    "           [--since YYYY-MM-DD] [--until YYYY-MM-DD] [--type TYPES] [--tag T]...\n"
    "           [--exclude-tag T]... [--min-hot N] [--name WORD]\n"
    "Albums overlap: the next albums' pictures fill the threads an album leaves free;\n"
    "--one-album-at-a-time starts an album only once the one before has ended.\n"
    "--epub makes one EPUB book of each address's albums after its download, in the\n"
    "listing's folder as NAME.epub: a collection in its author's order, others oldest first.\n"
    "URL is a blog, a tag, a collection, a post or the signed-in user's likes (skylark-cli\n"
    "--help names the forms); --likes BLOG takes the posts the blog liked instead.\n"
    "Several URLs, or --input-file FILE (one address a line, UTF-8; empty lines and lines\n"
    "starting with # are left out), are downloaded one after the other, each into its own\n"
    "folder below DIR; one that fails is told and the run goes on. The run ends with a line\n"
    "per address and the total; it exits with 1 when any failed, 3 when all that failed\n"
    "want a signed-in visitor.\n"
    "Ctrl-C stops the run cleanly; a second Ctrl-C ends it at once.\n"
    "LIST holds grid numbers as the list verb prints them, e.g. 1-3,7 (all albums when absent;\n"
    "a post's address takes that post's album alone).\n"
    "The options change the settings of this run only; soft.dat keeps its own.\n"
    "The global options (--cookies FILE, --page-interval SECONDS) go before or after the verb;\n"
    "skylark-cli --help lists them and the exit codes.\n";

// The indexes count from 0: three albums give 0, 1, 2.
std::vector<int> AllAlbums(int albumCount) {
    std::vector<int> albums(static_cast<size_t>(albumCount));
    std::iota(albums.begin(), albums.end(), 0);
    return albums;
}

// What one address of the run came to.
struct SourceResult {
    int exitCode = EXIT_DONE;
    QString why{}; // what failed, when it did
    int albums = 0;
    DownloadTally tally{};
    bool stopped = false; // by a signal: the run goes no further
};

// What failed of a run that went through, in a few words; empty when nothing did.
QString RunFailures(const DownloadTally& tally, PageFailure listFailure, bool told) {
    QStringList failures;
    if (listFailure != PageFailure::None)
        failures << QStringLiteral("the listing is incomplete");
    if (tally.failedAlbums > 0)
        failures << QStringLiteral("%1 albums unread").arg(tally.failedAlbums);
    if (tally.failed > 0)
        failures << QStringLiteral("%1 pictures failed").arg(tally.failed);
    if (tally.cutTexts > 0)
        failures << QStringLiteral("%1 post texts not whole").arg(tally.cutTexts);
    if (tally.failedBooks > 0)
        failures << QStringLiteral("the book could not be written");
    // Only a fallback: the vague hint is used when no count names the failure. It also makes the
    // text non-empty, which is what turns the exit code into a failure.
    if (failures.isEmpty() && told)
        failures << QStringLiteral("see the messages above");
    return failures.join(QStringLiteral(", "));
}

// Lists the address as "获取相册" does, then downloads the chosen albums as "下载" does, into the
// folder, and tells on stderr what failed. Exit code 0 when every album was read and every
// picture collected was saved (or listed).
SourceResult DownloadSource(CliSession& session, const QString& url, const DownloadArgs& parsed) {
    // The session's window serves all addresses of the run, so its count may include messages of
    // earlier ones; only a rise above this value belongs to this address.
    const int messagesBefore = session.window.messageCount();
    // Of the failures only a needed sign-in ends the work at once. With any other, the albums that
    // were listed are still downloaded, and the failure is reported at the end through
    // RunFailures.
    const PageFailure listFailure = session.listBlog(url, parsed.likes, WindowOf(parsed.filter));
    AppState& state = session.state;
    if (listFailure == PageFailure::SignInNeeded) {
        PrintSignInHint();
        return {EXIT_SIGN_IN, QStringLiteral("needs a signed-in visitor")};
    }
    if (state.listed.albumList.count() == 0) {
        QTextStream(stderr) << "skylark-cli: no album found at " << url << '\n';
        return {EXIT_FAILED, QStringLiteral("no album found")};
    }
    std::vector<int> albums = AllAlbums(state.listed.albumList.count());
    // A post's address downloads that post alone, unless the albums are chosen.
    if (const std::optional<int> named = session.window.namedAlbum();
        named && parsed.albumRanges.empty()) {
        // A negative index means that the address named a post which the listing did not hold.
        // Falling back to all albums would download a whole blog for one post, so this ends here.
        if (*named < 0) {
            QTextStream(stderr) << "skylark-cli: the blog's listing holds no post of " << url
                                << '\n';
            return {EXIT_FAILED, QStringLiteral("the blog's listing holds no such post")};
        }
        albums = {*named};
    }
    QString error;
    // Replaces the full list by the chosen indexes. The count is known only after the listing, so
    // a range beyond it shows up here and not while the arguments are read, yet it still yields
    // the usage exit code.
    if (!parsed.albumRanges.empty() &&
        !AlbumIndexes(parsed.albumRanges, state.listed.albumList.count(), albums, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << '\n';
        return {EXIT_USAGE, error};
    }
    // The filter comes last and works on the albums already chosen: with "--albums 1-3 --tag x"
    // only the first three albums are candidates.
    if (!KeepPassing(parsed.filter, state.listed.albumList, albums))
        return {EXIT_FAILED, QStringLiteral("the listing gives nothing the filter reads")};
    if (albums.empty()) {
        PrintNoneLeft();
        if (parsed.makeBook || state.moreSettings.makeBook)
            QTextStream(stderr) << "skylark-cli: no album, so no book\n";
        // A filter that leaves nothing is no failure, so an address without new posts does not
        // spoil the exit code of the run.
        return {EXIT_DONE};
    }

    // Only this run's settings: the files keep their own, whatever the run saves to them.
    JobSettings settings = state.jobSettings();
    // Applied in the order of the command line, so the later of two equal options wins: "--min-kb
    // 10 --min-kb 20" runs with 20.
    for (const DownloadArgs::Override& apply : parsed.overrides)
        apply(settings.down, settings.save);
    // This and the book option can only switch on; without them the stored setting stays in force.
    if (parsed.oneAlbumAtATime)
        settings.more.oneAlbumAtATime = true;
    if (parsed.makeBook)
        settings.more.makeBook = true;

    // Made anew for each address, so its message count and the failures kept for the summary do
    // not mix with those of the address before.
    ProgressWindow window;
    PoolControl control;
    if (!PrepareDownload(state, control))
        return {EXIT_FAILED, QStringLiteral("a download still runs")};
    // Declared after control, so it is destroyed before it, and its callback refers to a control
    // that still exists.
    const StopOnSignal stopOnSignal([&state, &control] { StopDownload(state, control); });
    // Starts as failed, which is the code that remains when a signal stops the run. The album
    // count must be taken here, because the list is moved away in the next statement.
    SourceResult result{EXIT_FAILED, {}, int(albums.size())};
    result.tally = DownJobFunc(
        state, control, window,
        {QFileInfo(parsed.dir).absoluteFilePath(), std::move(albums), std::move(settings)});
    window.endLine();
    PrintSummary(result.tally, window, state.listed.albumList);
    // Tested before the other outcomes, since a stopped run proves nothing about the rest of the
    // albums. The summary above is printed all the same, and why stays empty because SourceLine
    // says "stopped" by itself.
    if (stopOnSignal.stopped()) {
        QTextStream(stderr) << "skylark-cli: stopped before the end\n";
        result.stopped = true;
        return result;
    }
    if (result.tally.signInNeeded) {
        PrintSignInHint();
        result.exitCode = EXIT_SIGN_IN;
        result.why = QStringLiteral("needs a signed-in visitor");
        return result;
    }
    // A listing cut short, or a box that tells of a run that could not start (no save folder,
    // no album), is no success either.
    const bool told = session.window.messageCount() > messagesBefore || window.messageCount() > 0;
    result.why = RunFailures(result.tally, listFailure, told);
    // The text decides the code, so a new kind of failure must add its words in RunFailures to
    // count as one.
    result.exitCode = result.why.isEmpty() ? EXIT_DONE : EXIT_FAILED;
    return result;
}

// The addresses of the command line and of its input file, each once.
bool RunAddresses(const DownloadArgs& parsed, QStringList& addresses) {
    addresses = parsed.urls;
    QString error;
    if (!parsed.inputFile.isEmpty() && !ReadAddressFile(parsed.inputFile, addresses, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << '\n';
        return false;
    }
    int repeated = 0;
    // Runs after the input file is read, so an address given both there and on the command line is
    // downloaded once.
    addresses = WithoutRepeats(addresses, repeated);
    if (repeated > 0)
        QTextStream(stderr) << "skylark-cli: " << repeated << " repeated addresses left out\n";
    return true;
}

QString SourceLine(const QString& address, const SourceResult& result) {
    const DownloadTally& tally = result.tally;
    QString line = QStringLiteral("%1: %2 albums, %3 pictures")
                       .arg(address)
                       .arg(result.albums)
                       .arg(tally.pictures);
    if (result.stopped)
        return line + QStringLiteral(", stopped");
    return line + (result.why.isEmpty() ? QStringLiteral(", done")
                                        : QStringLiteral(", failed: ") + result.why);
}

// One address after the other, each into its own folder below DIR as a run of its own would;
// a failed one does not end the run. Ends with a line per address and the total.
int DownloadSources(CliSession& session, const QStringList& addresses, const DownloadArgs& parsed) {
    QTextStream err(stderr);
    std::vector<SourceResult> results;
    for (const QString& address : addresses) {
        // The size is read before the result is added, so the second of three shows [2/3].
        // Qt::endl flushes err, which puts this line ahead of what the download prints through its
        // own streams.
        err << "skylark-cli: [" << results.size() + 1 << '/' << addresses.size() << "] " << address
            << Qt::endl;
        results.push_back(DownloadSource(session, address, parsed));
        // The stopped result is already in the list, so it gets its line below; the addresses
        // after it get none.
        if (results.back().stopped)
            break;
    }
    int failed = 0, signIn = 0, albums = 0;
    DownloadTally total;
    // Goes by results, which is shorter than addresses after a stop. Results were added in address
    // order, so the same index fits both.
    for (size_t i = 0; i < results.size(); ++i) {
        const SourceResult& result = results[i];
        err << "skylark-cli: " << SourceLine(addresses[qsizetype(i)], result) << '\n';
        // A stopped address counts as failed, so a run that was cut off cannot end with EXIT_DONE.
        failed += result.exitCode != EXIT_DONE || result.stopped ? 1 : 0;
        signIn += result.exitCode == EXIT_SIGN_IN ? 1 : 0;
        albums += result.albums;
        total += result.tally;
    }
    err << "skylark-cli: " << addresses.size() << " addresses, " << failed << " failed; " << albums
        << " albums, " << total.pictures << " pictures, " << total.failed << " failed\n";
    if (failed == 0 && results.size() == size_t(addresses.size()))
        return EXIT_DONE;
    // The sign-in code is given only when it explains every failure: two failed and both need a
    // sign-in gives EXIT_SIGN_IN, two failed and one needs it gives EXIT_FAILED.
    return failed > 0 && failed == signIn ? EXIT_SIGN_IN : EXIT_FAILED;
}

} // namespace

int RunDownloadCommand(const QStringList& args, const GlobalOptions& options) {
    // Looked for before parsing, which would otherwise demand an address and a folder.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << usage << filterUsage;
        return EXIT_DONE;
    }
    DownloadArgs parsed;
    QString error;
    if (!ParseDownloadArgs(args, parsed, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << "\n\n" << usage;
        return EXIT_USAGE;
    }
    QStringList addresses;
    if (!RunAddresses(parsed, addresses))
        return EXIT_USAGE;
    // Parsing only made sure that a file was named; whether it holds an address is known only now.
    if (addresses.isEmpty()) {
        QTextStream(stderr) << "skylark-cli: the input file holds no address\n";
        return EXIT_USAGE;
    }

    CliSession session;
    // Started only once the arguments and addresses are known to be usable, so a usage fault costs
    // no session.
    if (!session.start(options))
        return EXIT_USAGE;
    // An input file with a single address still takes the other way, with its line per address and
    // total.
    if (addresses.size() == 1 && parsed.inputFile.isEmpty())
        return DownloadSource(session, addresses.first(), parsed).exitCode;
    return DownloadSources(session, addresses, parsed);
}
