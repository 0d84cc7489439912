#pragma once

#include <QString>
#include <QStringList>

// The picture addresses of a LOFTER post page's text, in page order. Pure: no network, no
// window, no job list.
QStringList LofterPostPictures(const QString& pageText);
