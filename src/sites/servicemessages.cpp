/*
 * Supplies what the user is told when the service refuses a job: two fixed messages, and a blog's
 * address together with whether a login cookie exists for its host.
 */
#include "sites/servicemessages.h"

#include "net/cookiejar.h"
#include "net/urlparse.h"

#include <QUrl>

namespace {

// The service's login cookie is named by the way the user signed in.
bool HoldsLoginCookie(const QString& url) {
    static const QStringList loginCookies = {
        QStringLiteral("Authorization"), QStringLiteral("LOFTER-PHONE-LOGIN-AUTH"),
        QStringLiteral("LOFTER_SESS"), QStringLiteral("NTES_SESS")};
    const QString host = QUrl(QString::fromLatin1(ParseUrl(url))).host();
    for (const QString& name : CookieNamesFor(host)) {
        // Only the name is compared, so one match counts whatever the cookie's value.
        if (loginCookies.contains(name))
            return true;
    }
    return false;
}

} // namespace

SignInNeed SignInNeedFor(const QString& url) {
    return {url, HoldsLoginCookie(url)};
}

QString RateLimitedMessage() {
    return QStringLiteral("LOFTER 提示访问过于频繁，重试后仍被拒绝。请过一段时间再试。");
}

QString ArchiveErrorMessage() {
    return QStringLiteral("LOFTER 的归档接口返回了错误，相册列表可能不完整。");
}
