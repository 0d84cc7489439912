#include "clisession.h"
#include "commands.h"

#include "model/albumrow.h"
#include "net/urlparse.h"

#include <QTextStream>

int RunListCommand(const QStringList& args, const GlobalOptions& options) {
    const bool likes = args.size() == 2 && args.first() == QLatin1String("--likes");
    if (args.size() != 1 && !likes) {
        QTextStream(stderr) << "usage: skylark-cli list URL | list --likes BLOG\n";
        return EXIT_USAGE;
    }
    CliSession session;
    if (!session.start(options))
        return EXIT_USAGE;
    const PageFailure failure = session.listBlog(args.last(), likes);
    QTextStream out(stdout);
    const ST_ALBUMLIST& albums = session.state.listed.albumList;
    const int named = session.window.namedAlbum().value_or(-1);
    for (int i = 0; i < albums.count(); ++i) {
        const AlbumRow row = MakeAlbumRow(albums, i);
        out << QString::asprintf("%04d", i + 1) << '\t' << row.name << '\t' << row.countText << '\t'
            << row.noteText << '\t' << QString::fromLatin1(ParseUrl(albums.at(i).pageUrl));
        // The album of the post the address named, as the window selects it.
        if (i == named)
            out << "\t*";
        out << '\n';
    }
    if (failure == PageFailure::SignInNeeded) {
        PrintSignInHint();
        return EXIT_SIGN_IN;
    }
    // A listing that ended early has missed albums, however many it found.
    return albums.count() > 0 && failure == PageFailure::None ? EXIT_DONE : EXIT_FAILED;
}
