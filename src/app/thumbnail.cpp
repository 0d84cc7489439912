#include "thumbnail.h"

#include "albumcelldelegate.h"
#include "net/fetchurl.h"

#include <QDir>

namespace {

// The cover download has no time limit of its own; this only keeps a dead host from holding
// the listing forever.
constexpr uint32_t kCoverTimeoutMs = 30000;

} // namespace

QImage MakeThumbnail(const QString& workFolder, int albumIndex, const QString& coverUrl,
                     const QString& headers, const std::function<bool()>& cancelled) {
    const QString folder = workFolder + QStringLiteral("tmp/");
    QDir().mkpath(folder);
    if (coverUrl.isEmpty())
        return {};
    const QString path = folder + QString::number(albumIndex) + QStringLiteral(".jpg");
    ST_URLREQUEST request(coverUrl, path, kCoverTimeoutMs);
    request.headers = headers;
    request.cancelled = cancelled;
    CUrlResponse response;
    if (!FetchUrl(request, response, 0))
        return {};
    const QImage cover(path);
    if (cover.isNull())
        return {};
    return cover.scaled(AlbumCellDelegate::kThumbWidth, AlbumCellDelegate::kThumbHeight,
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
