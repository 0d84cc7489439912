#pragma once

#include <QJsonObject>
#include <QString>

// The parts of a LOFTER post page that hold the post, by kind of theme. Pure: no network.

// The classic theme's content area: the text between its markers, the avatar before them and the
// neighbouring posts after them left out. Empty when the page has neither marker.
QString ClassicContentArea(const QString& page);

// Mobile pages hold the post only as the data their script starts from: its post view, empty
// when the page has none.
QJsonObject InitialPostView(const QString& page);
// The object around that view, which may hold the post's counts beside it.
QJsonObject InitialPostData(const QString& page);
// Whether the page holds that data at all, read or not.
bool HoldsInitialData(const QString& page);
