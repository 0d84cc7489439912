#include "sites/lofterpictures.h"

#include "download/picturejob.h"
#include "model/appstate.h"
#include "model/jobwindow.h"
#include "model/textutils.h"
#include "net/bodydecoding.h"
#include "net/fetchurl.h"
#include "net/urlparse.h"

namespace {

constexpr uint32_t PAGE_TIMEOUT_MS = 20000;

// The post's own pictures stand between these markers; the avatar before them and the pictures
// of neighbouring posts after them are not the album's.
const QString contentStart = QStringLiteral("div class=\"content");
const QString contentStartLink = QStringLiteral("/view\"");
const QString contentEnd = QStringLiteral("class=\"nctitle");
const QString pictureSeparator = QStringLiteral("<img src=\"");

// Picture hosts serve only requests that come from a page of the service, so each picture is
// fetched with its post page as the referring page, written as a browser sends it.
QString RefererOf(const QString& pageUrl) {
    return QStringLiteral("Referer: ") + QString::fromLatin1(ParseUrl(pageUrl));
}

bool AlbumEnds(const AppState& state) {
    const uint8_t downState = state.downState;
    return downState == DOWN_ALBUMDONE || downState == DOWN_ABORT;
}

} // namespace

QString FetchLofterPost(const QString& pageUrl) {
    ST_URLREQUEST request(QString(), QString(), PAGE_TIMEOUT_MS);
    CUrlResponse response;
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    request.url = pageUrl;
    if (!FetchUrl(request, response, 0))
        return {};
    return response.GetText(TEXT_INFLATE);
}

void GetLofterPictures(AppState& state, JobWindow& window, int albumIndex) {
    GetLofterPictures(state, window, albumIndex,
                      FetchLofterPost(state.albumList.at(albumIndex).pageUrl));
}

void GetLofterPictures(AppState& state, JobWindow& window, int albumIndex, QString text) {
    if (text.isEmpty())
        return;
    SkipPast(contentStart, true, text);
    SkipPast(contentStartLink, true, text);
    CutAt(contentEnd, text);
    QStringList pieces;
    if (SplitText(text, pictureSeparator, pieces) == 0)
        return;

    const QString referer = RefererOf(state.albumList.at(albumIndex).pageUrl);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype quote = pieces[i].indexOf(u'"');
        const QString address = quote < 0 ? QString() : pieces[i].left(quote);
        const QString description = QStringLiteral("图片%1").arg(state.picJobs.count() + 1);
        AddPictureJob(state, window, address, description, referer, albumIndex);
        if (AlbumEnds(state))
            return;
    }
}
