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
        if (loginCookies.contains(name))
            return true;
    }
    return false;
}

} // namespace

QString SignInMessage(const QString& url) {
    if (HoldsLoginCookie(url))
        return QStringLiteral("LOFTER 的登录已过期，这个博客需要登录后才能访问。"
                              "请用菜单 <登录> → LOFTER 重新登录，然后再试。");
    return QStringLiteral("这个博客需要登录后才能访问。请用菜单 <登录> → LOFTER 登录，然后再试。");
}

QString RateLimitedMessage() {
    return QStringLiteral("LOFTER 提示访问过于频繁，重试后仍被拒绝。请过一段时间再试。");
}

QString ArchiveErrorMessage() {
    return QStringLiteral("LOFTER 的归档接口返回了错误，相册列表可能不完整。");
}
