#include "cookiehandover.h"

#include "net/cookiejar.h"

#include <QNetworkCookie>

bool HandOverCookie(const QNetworkCookie& cookie, const QString& pageHost) {
    // The browser names a host-only cookie's host without a leading "." and a domain cookie's
    // domain with one, which is what the jar expects.
    const QString domain = cookie.domain().isEmpty() ? pageHost : cookie.domain();
    return AddCookie(cookie.name(), cookie.value(), domain, cookie.path(), cookie.expirationDate(),
                     cookie.isSecure(), cookie.isHttpOnly());
}
