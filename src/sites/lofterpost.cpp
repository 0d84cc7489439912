#include "sites/lofterpost.h"

#include "net/bodydecoding.h"
#include "net/urlparse.h"

ServicePage FetchLofterPost(const QString& pageUrl, const ServiceFetch& fetch) {
    ServiceRequest request;
    request.url = pageUrl;
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate");
    // Themes embed their data as UTF-8 JSON; a page in another encoding still reads as before.
    // The post's text is read from its markup, where "&lt;" is no tag.
    request.textOptions = TEXT_INFLATE | TEXT_AUTO | TEXT_KEEPENTITIES;
    request.paced = true;
    return FetchServicePage(request, fetch);
}

QString LofterPictureHeaders(const QString& pageUrl) {
    // Written as a browser sends it, not with the separator the listing keeps in it.
    return QStringLiteral("Referer: ") + QString::fromLatin1(ParseUrl(pageUrl));
}
