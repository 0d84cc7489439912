#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Fetches an album's cover into "tmp/<albumIndex>.jpg" of the work folder (creating "tmp") with
// the request headers picture hosts ask for, and scales it to the grid's thumbnail size. A null
// image when there is no cover, it cannot be fetched or decoded, or cancelled says so first.
QImage MakeThumbnail(const QString& workFolder, int albumIndex, const QString& coverUrl,
                     const QString& headers, const std::function<bool()>& cancelled);
