#include "sites/interfaceclient.h"

#include "sites/pagepacer.h"

#include <QJsonDocument>
#include <QUrl>

namespace {

const QString productQuery = QStringLiteral("?product=lofter-android-7.9.10");
constexpr int OLD_OK = 200;
constexpr int NEW_OK = 0;

bool IsBusyStatus(int status) {
    return status == 429 || status == 503;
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
        return {InterfaceReply::Unread, page.failure};
    return ReadInterfaceReply(page.bytes);
}
