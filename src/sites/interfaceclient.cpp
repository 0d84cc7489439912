#include "sites/interfaceclient.h"

#include "net/cookiejar.h"
#include "sites/pagepacer.h"

#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace {

const QString productQuery = QStringLiteral("?product=lofter-android-7.9.10");
constexpr int OLD_OK = 200;
constexpr int NEW_OK = 0;

bool IsBusyStatus(int status) {
    return status == 429 || status == 503;
}

// A token that could end the header's line, or start another, is no token.
bool IsHeaderValue(const QByteArray& value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The phone app's sign-in, from the login cookies a browser would send to the interface's host.
QString SignInHeader(const QString& base) {
    const QString host = QUrl(base).host();
    const std::pair<QByteArray, const char*> logins[] = {
        {"LOFTER-PHONE-LOGIN-AUTH", "lofter-phone-login-auth"}, {"Authorization", "Authorization"}};
    for (const auto& [cookie, header] : logins) {
        const QByteArray token = CookieValueFor(host, cookie).trimmed();
        if (!token.isEmpty() && IsHeaderValue(token))
            return QString::fromLatin1(header) + QStringLiteral(": ") + QString::fromLatin1(token);
    }
    return {};
}

} // namespace

InterfaceReply ReadInterfaceReply(const QByteArray& reply) {
    InterfaceReply read;
    read.kind = InterfaceReply::NotAnswer;
    const QJsonObject root = QJsonDocument::fromJson(reply).object();
    const QJsonObject meta = root.value(QLatin1String("meta")).toObject();
    const QJsonValue oldStatus = meta.value(QLatin1String("status"));
    const QJsonValue newCode = root.value(QLatin1String("code"));
    if (oldStatus.isDouble()) {
        read.status = oldStatus.toInt();
        read.message = meta.value(QLatin1String("msg")).toString();
        if (read.message.isEmpty())
            read.message = meta.value(QLatin1String("desc")).toString();
        read.body = root.value(QLatin1String("response")).toObject();
        read.kind = read.status == OLD_OK ? InterfaceReply::Answered : InterfaceReply::Failed;
    } else if (newCode.isDouble()) {
        read.status = newCode.toInt();
        read.message = root.value(QLatin1String("msg")).toString();
        read.body = root.value(QLatin1String("data")).toObject();
        read.kind = read.status == NEW_OK ? InterfaceReply::Answered : InterfaceReply::Failed;
    }
    return read;
}

bool InterfaceSaysBusy(const QByteArray& reply) {
    const InterfaceReply read = ReadInterfaceReply(reply);
    return read.kind == InterfaceReply::Failed &&
           (IsBusyStatus(read.status) || read.message.contains(QStringLiteral("频繁")));
}

InterfaceClient::InterfaceClient(const QString& base, std::chrono::milliseconds interval,
                                 ServiceFetch fetch)
    : base_(base)
    , interval_(interval)
    , fetch_(std::move(fetch)) {}

ServicePage InterfaceClient::fetch(const QString& path, const QByteArray& form) const {
    // The interface's turns are its own: a post page of the same host does not wait for them.
    const QString turns = QStringLiteral("interface ") + QUrl(base_).host();
    if (!ServicePacer().waitTurn(turns, interval_, fetch_.stopped))
        return {PageFailure::Stopped};
    ServiceRequest request;
    request.url = base_ + path + productQuery;
    request.headers = QStringLiteral("Accept-Encoding: gzip, deflate\r\n"
                                     "Content-Type: application/x-www-form-urlencoded");
    // The sign-in goes as the app sends it; nothing else of the jar goes to the interface.
    if (const QString signIn = SignInHeader(base_); !signIn.isEmpty())
        request.headers += QStringLiteral("\r\n") + signIn;
    request.usesCookieJar = false;
    request.postData = form;
    request.raw = true;
    request.saysBusy = InterfaceSaysBusy;
    // Calls go one at a time, each reply in a read or two: a pause would only delay the next.
    request.pauseAfterRead = false;
    return FetchServicePage(request, fetch_);
}

InterfaceReply InterfaceClient::call(const QString& path, const QByteArray& form) const {
    const ServicePage page = fetch(path, form);
    if (page.failure != PageFailure::None)
        return {InterfaceReply::Unread, page.failure, 0, {}, {}};
    return ReadInterfaceReply(page.bytes);
}
