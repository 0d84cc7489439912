#pragma once

#include <QImage>
#include <QString>

// Fetches an album's cover into "tmp/<albumIndex>.jpg" of the work folder (creating "tmp" for
// album 0) and scales it to the grid's thumbnail size. A null image when there is no cover, it
// cannot be fetched or it cannot be decoded. Runs on the job thread that shows the album.
QImage MakeThumbnail(const QString& workFolder, int albumIndex, const QString& coverUrl);
