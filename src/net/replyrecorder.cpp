#include "net/replyrecorder.h"

#include "net/bodydecoding.h"
#include "net/urlparse.h"
#include "net/urlresponse.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex folderMutex;
QString folder;
std::atomic<int> recorded{0};

constexpr char HIDDEN[] = "***";

// Header lines whose whole value is a secret.
bool IsSecretHeader(QStringView name) {
    for (const char* secret : {"Authorization", "Proxy-Authorization", "Cookie",
                               "LOFTER-PHONE-LOGIN-AUTH", "lofter-phone-login-auth"}) {
        if (name.compare(QLatin1String(secret), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Each line of a header block with its secrets hidden: a cookie set keeps its name and
// attributes, not its value.
QString HiddenSecrets(const QString& block) {
    QStringList lines = block.split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            continue;
        const QStringView name = QStringView(line).first(colon).trimmed();
        if (IsSecretHeader(name)) {
            line = name.toString() + QStringLiteral(": ") + QLatin1String(HIDDEN);
        } else if (name.compare(QLatin1String("Set-Cookie"), Qt::CaseInsensitive) == 0) {
            static const QRegularExpression value(QStringLiteral("^([^=;]*=)[^;]*"));
            QString cookie = line.mid(colon + 1).trimmed();
            cookie.replace(value, QStringLiteral("\\1") + QLatin1String(HIDDEN));
            line = name.toString() + QStringLiteral(": ") + cookie;
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

void KeepRepliesIn(const QString& to) {
    // A folder kept in before goes on after its last file rather than replace it.
    int last = 0;
    for (const QString& name : QDir(to).entryList({QStringLiteral("*.txt")}, QDir::Files))
        last = std::max(last, QStringView(name).chopped(4).toInt());
    std::lock_guard lock(folderMutex);
    folder = to;
    recorded = last;
}

QString RepliesFolder() {
    std::lock_guard lock(folderMutex);
    return folder;
}

QByteArray ReplyRecord(const ST_URLREQUEST& request, const CUrlResponse& response) {
    // The address as it went out (a blog's address ends in a backslash until then); one that
    // could not go out stays as asked.
    QByteArray address = ParseUrl(request.url);
    if (address.isEmpty())
        address = request.url.toUtf8();
    QByteArray record = request.verb.toUtf8() + ' ' + address + '\n';
    record += "status: " + QByteArray::number(response.status) + '\n';
    record += "\n--- request headers ---\n" + HiddenSecrets(request.headers).toUtf8() + '\n';
    record += "\n--- reply headers ---\n" + HiddenSecrets(response.headers).toUtf8() + '\n';
    record += "\n--- reply body ---\n";
    if (!request.savePath.isEmpty())
        return record + "(a picture's body, " + QByteArray::number(response.received) +
               " bytes, is not kept)\n";
    if (!response.compressed)
        return record + response.body;
    QByteArray inflated;
    InflateBody(response.body.constData(), response.body.size(), inflated);
    return record + inflated;
}

void KeepReply(const ST_URLREQUEST& request, const CUrlResponse& response) {
    const QString to = RepliesFolder();
    if (to.isEmpty())
        return;
    const int number = ++recorded;
    QFile file(QDir(to).filePath(QStringLiteral("%1.txt").arg(number, 5, 10, QLatin1Char('0'))));
    if (file.open(QIODevice::WriteOnly))
        file.write(ReplyRecord(request, response));
}
