#include "clisession.h"
#include "commands.h"

#include "model/albumrow.h"

#include <QTextStream>

int RunListCommand(const QStringList& args) {
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: skylark-cli list URL\n";
        return 2;
    }
    CliSession session;
    const bool found = session.listBlog(args.first());
    QTextStream out(stdout);
    const ST_ALBUMLIST& albums = session.state.albumList;
    for (int i = 0; i < albums.count(); ++i) {
        const AlbumRow row = MakeAlbumRow(albums, i);
        out << QString::asprintf("%04d", i + 1) << '\t' << row.name << '\t' << row.countText << '\t'
            << row.noteText << '\t' << albums.at(i).pageUrl << '\n';
    }
    return found ? 0 : 1;
}
