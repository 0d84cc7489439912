#pragma once

#include <QString>

class QNetworkCookie;

// Adds a cookie the browser's page set to the engine's cookie jar. A cookie without a domain
// belongs to the page's host alone. False when the jar cannot hold it.
bool HandOverCookie(const QNetworkCookie& cookie, const QString& pageHost);
