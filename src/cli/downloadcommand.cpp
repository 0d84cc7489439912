#include "clisession.h"
#include "commands.h"
#include "downloadargs.h"
#include "progresswindow.h"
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
    "usage: skylark-cli download URL|--likes BLOG --to DIR [--albums LIST] [--threads N]\n"
    "           [--timeout S] [--min-kb N] [--max-kb N] [--name-base desc|seq|url]\n"
    "           [--prefix T] [--suffix T] [--replace FROM --with TO] [--album-prefix T]\n"
    "           [--album-suffix T]\n"
    "           [--no-album-folder] [--list-only] [--orig-names] [--fix-format] [--fix-order]\n"
    "           [--skip-downloaded] [--original|--no-original] [--one-album-at-a-time]\n"
    "Albums overlap: the next albums' pictures fill the threads an album leaves free;\n"
    "--one-album-at-a-time starts an album only once the one before has ended.\n"
    "URL is a blog, a tag, a collection, a post or the signed-in user's likes (skylark-cli\n"
    "--help names the forms); --likes BLOG takes the posts the blog liked instead.\n"
    "LIST holds grid numbers as the list verb prints them, e.g. 1-3,7 (all albums when absent;\n"
    "a post's address takes that post's album alone).\n"
    "The options change the settings of this run only; soft.dat keeps its own.\n"
    "The global options (--cookies FILE, --page-interval SECONDS) go before or after the verb;\n"
    "skylark-cli --help lists them and the exit codes.\n";

std::vector<int> AllAlbums(int albumCount) {
    std::vector<int> albums(static_cast<size_t>(albumCount));
    std::iota(albums.begin(), albums.end(), 0);
    return albums;
}

// The run's end on stderr: what failed, album by album.
void PrintSummary(const DownloadTally& tally, const ProgressWindow& window,
                  const ST_ALBUMLIST& albums) {
    QTextStream err(stderr);
    const auto albumName = [&albums](int album) {
        return QString::asprintf("%04d ", album + 1) + albums.at(album).name;
    };
    for (const auto& [album, why] : window.failedAlbums())
        err << "skylark-cli: album " << albumName(album) << ": " << UnreadAlbumNote(why) << " ("
            << QString::fromLatin1(ParseUrl(albums.at(album).pageUrl)) << ")\n";
    for (const CliWindow::FailedPicture& picture : window.failedPictures())
        err << "skylark-cli: album " << albumName(picture.albumIndex) << ": picture " << picture.url
            << ": " << PictureFailureText(picture.why) << '\n';
    for (const AlbumEnd& end : window.albumsWithLosses())
        err << "skylark-cli: album " << albumName(end.albumIndex) << ": " << AlbumLossesText(end)
            << '\n';
    if (tally.failedAlbums > 0)
        err << "skylark-cli: " << tally.failedAlbums << " albums could not be read\n";
    if (tally.failed > 0)
        err << "skylark-cli: " << tally.failed << " of " << tally.pictures << " pictures failed\n";
    if (tally.cutTexts > 0)
        err << "skylark-cli: " << tally.cutTexts << " post texts could not be read whole\n";
}

} // namespace

// Lists the blog as "获取相册" does, then downloads the chosen albums as "下载" does, into DIR.
// Exit code 0 when every album was read and every picture collected was saved (or listed).
int RunDownloadCommand(const QStringList& args, const GlobalOptions& options) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << usage;
        return EXIT_DONE;
    }
    DownloadArgs parsed;
    QString error;
    if (!ParseDownloadArgs(args, parsed, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << "\n\n" << usage;
        return EXIT_USAGE;
    }

    CliSession session;
    if (!session.start(options))
        return EXIT_USAGE;
    const PageFailure listFailure = session.listBlog(parsed.url, parsed.likes);
    AppState& state = session.state;
    if (listFailure == PageFailure::SignInNeeded) {
        PrintSignInHint();
        return EXIT_SIGN_IN;
    }
    if (state.listed.albumList.count() == 0) {
        QTextStream(stderr) << "skylark-cli: no album found at " << parsed.url << '\n';
        return EXIT_FAILED;
    }
    std::vector<int> albums = AllAlbums(state.listed.albumList.count());
    // A post's address downloads that post alone, unless the albums are chosen.
    if (const std::optional<int> named = session.window.namedAlbum();
        named && parsed.albumRanges.empty()) {
        if (*named < 0) {
            QTextStream(stderr) << "skylark-cli: the blog's listing holds no post of " << parsed.url
                                << '\n';
            return EXIT_FAILED;
        }
        albums = {*named};
    }
    if (!parsed.albumRanges.empty() &&
        !AlbumIndexes(parsed.albumRanges, state.listed.albumList.count(), albums, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << '\n';
        return EXIT_USAGE;
    }

    // Only this run's settings: the files keep their own, whatever the run saves to them.
    JobSettings settings = state.jobSettings();
    for (const DownloadArgs::Override& apply : parsed.overrides)
        apply(settings.down, settings.save);
    if (parsed.oneAlbumAtATime)
        settings.more.oneAlbumAtATime = true;

    ProgressWindow window;
    PoolControl control;
    if (!PrepareDownload(state, control))
        return EXIT_FAILED;
    const StopOnSignal stopOnSignal([&state, &control] { StopDownload(state, control); });
    const DownloadTally tally = DownJobFunc(
        state, control, window,
        {QFileInfo(parsed.dir).absoluteFilePath(), std::move(albums), std::move(settings)});
    window.endLine();
    PrintSummary(tally, window, state.listed.albumList);
    if (stopOnSignal.stopped()) {
        QTextStream(stderr) << "skylark-cli: stopped before the end\n";
        return EXIT_FAILED;
    }

    if (tally.signInNeeded) {
        PrintSignInHint();
        return EXIT_SIGN_IN;
    }
    // A listing cut short, or a box that tells of a run that could not start (no save folder,
    // no album), is no success either.
    const bool complete = listFailure == PageFailure::None && session.window.messageCount() == 0 &&
                          tally.failed == 0 && tally.failedAlbums == 0 && tally.cutTexts == 0 &&
                          window.messageCount() == 0;
    return complete ? EXIT_DONE : EXIT_FAILED;
}
