/*
 * Reports on stderr what a download lost. The lines for single albums and pictures come from the
 * lists that the window gathered during the run, the closing totals from the tally; a total of
 * zero is left out.
 */
#include "runsummary.h"

#include "frontend/statustexts.h"
#include "net/urlparse.h"

#include <QTextStream>

void PrintSummary(const DownloadTally& tally, const ProgressWindow& window,
                  const ST_ALBUMLIST& albums) {
    QTextStream err(stderr);
    // Turns an index counted from 0 into the number counted from 1: index 6 gives "0007 " and the
    // name. The indices come from the window, so albums has to be the list that the run worked on.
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
