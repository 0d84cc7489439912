#pragma once

#include "sites/servicepage.h"

#include <QString>

// A post page of the blog, read at the pace the fetch sets. Touches no shared state, so the
// next album's page can be read while the current album downloads.
ServicePage FetchLofterPost(const QString& pageUrl, const ServiceFetch& fetch);

// The header lines each picture of the post is fetched with: picture hosts serve only requests
// that come from a page of the service, so the post page is the referring page.
QString LofterPictureHeaders(const QString& pageUrl);
