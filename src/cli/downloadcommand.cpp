#include "clisession.h"
#include "commands.h"
#include "downloadargs.h"
#include "progresswindow.h"

#include "download/downjob.h"
#include "download/poolcontrol.h"
#include "model/controlids.h"

#include <QFileInfo>
#include <QTextStream>

#include <numeric>

namespace {

const char* const usage =
    "usage: skylark-cli download URL --to DIR [--albums LIST] [--threads N] [--timeout S]\n"
    "           [--min-kb N] [--max-kb N] [--name-base desc|seq|url] [--prefix T] [--suffix T]\n"
    "           [--replace FROM --with TO] [--album-prefix T] [--album-suffix T]\n"
    "           [--no-album-folder] [--list-only] [--orig-names] [--fix-format] [--fix-order]\n"
    "           [--skip-downloaded] [--original|--no-original]\n"
    "LIST holds grid numbers as the list verb prints them, e.g. 1-3,7 (all albums when absent).\n"
    "The options change the settings of this run only; soft.dat keeps its own.\n";

std::vector<int> AllAlbums(int albumCount) {
    std::vector<int> albums(static_cast<size_t>(albumCount));
    std::iota(albums.begin(), albums.end(), 0);
    return albums;
}

} // namespace

// Lists the blog as "获取相册" does, then downloads the chosen albums as "下载" does, into DIR.
// Exit code 0 when every picture collected was saved (or listed).
int RunDownloadCommand(const QStringList& args) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    DownloadArgs parsed;
    QString error;
    if (!ParseDownloadArgs(args, parsed, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << "\n\n" << usage;
        return 2;
    }

    CliSession session;
    if (!session.listBlog(parsed.url)) {
        QTextStream(stderr) << "skylark-cli: no album found at " << parsed.url << '\n';
        return 1;
    }
    AppState& state = session.state;
    std::vector<int> albums = AllAlbums(state.albumList.count());
    if (!parsed.albumRanges.empty() &&
        !AlbumIndexes(parsed.albumRanges, state.albumList.count(), albums, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << '\n';
        return 2;
    }

    // After the listing, which saves the settings: these stay with this run.
    for (const DownloadArgs::Override& apply : parsed.overrides)
        apply(state.softData.downParams[SITE_LOFTER], state.softData.saveParams[SITE_LOFTER]);

    ProgressWindow window;
    window.setText(IDC_SAVEPATH, QFileInfo(parsed.dir).absoluteFilePath());
    window.setSelection(std::move(albums));
    PoolControl control;
    if (!PrepareDownload(state, control))
        return 1;
    const DownloadTally tally = DownJobFunc(state, control, window);
    window.endLine();

    if (tally.failed > 0) {
        QTextStream(stderr) << "skylark-cli: " << tally.failed << " of " << tally.pictures
                            << " pictures failed\n";
        return 1;
    }
    // A box tells of a run that could not start: no save folder, no album.
    return window.messageCount() > 0 ? 1 : 0;
}
