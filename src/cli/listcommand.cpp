/*
 * Lists the albums of one address and prints a tab-separated line for each that passes the filter.
 * The filter's options are taken out first, so that the count of the remaining arguments can tell
 * a valid command line. What the listing found is printed even when it ended early; the exit code
 * is chosen afterwards.
 */
#include "clisession.h"
#include "commands.h"
#include "filterargs.h"

#include "model/albumrow.h"
#include "net/urlparse.h"

#include <QTextStream>

#include <numeric>

int RunListCommand(const QStringList& args, const GlobalOptions& options) {
    QStringList rest = args;
    AlbumFilter filter;
    QString error;
    if (!TakeFilterArgs(rest, filter, error)) {
        QTextStream(stderr) << "skylark-cli: " << error << '\n';
        return EXIT_USAGE;
    }
    const bool likes = rest.size() == 2 && rest.first() == QLatin1String("--likes");
    if (rest.size() != 1 && !likes) {
        QTextStream(stderr) << "usage: skylark-cli list URL | list --likes BLOG [FILTERS]\n"
                            << filterUsage;
        return EXIT_USAGE;
    }
    CliSession session;
    if (!session.start(options))
        return EXIT_USAGE;
    const PageFailure failure = session.listBlog(rest.last(), likes, WindowOf(filter));
    const ST_ALBUMLIST& albums = session.state.listed.albumList;
    std::vector<int> shown(static_cast<size_t>(albums.count()));
    // Starts with the index of each listed album, from 0 up, for KeepPassing to thin out.
    std::iota(shown.begin(), shown.end(), 0);
    if (!KeepPassing(filter, albums, shown))
        return EXIT_FAILED;
    QTextStream out(stdout);
    // No index equals -1, so without a named album no line gets the mark.
    const int named = session.window.namedAlbum().value_or(-1);
    for (const int i : shown) {
        const AlbumRow row = MakeAlbumRow(albums, i);
        // The number is the place in the full listing, counted from 1, so index 11 prints 0012 and
        // a filter leaves gaps.
        out << QString::asprintf("%04d", i + 1) << '\t' << row.name << '\t' << row.countText << '\t'
            << row.noteText << '\t' << QString::fromLatin1(ParseUrl(albums.at(i).pageUrl));
        // The album of the post the address named, as the window selects it.
        if (i == named)
            out << "\t*";
        out << '\n';
    }
    // Tested before the general failure below, which would also match this case and return
    // EXIT_FAILED.
    if (failure == PageFailure::SignInNeeded) {
        PrintSignInHint();
        return EXIT_SIGN_IN;
    }
    // A listing that ended early has missed albums, however many it found.
    if (albums.count() == 0 || failure != PageFailure::None)
        return EXIT_FAILED;
    if (shown.empty())
        PrintNoneLeft();
    return EXIT_DONE;
}
