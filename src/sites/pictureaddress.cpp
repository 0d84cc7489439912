/*
 * Rewrites picture addresses purely as text, with no request made. An entry may hold several
 * addresses parted by CR LF; each one is trimmed, given a scheme if it starts with "//", moved to
 * the current store and, on demand, cut at its query. They are then joined again in the same
 * order, so the second stays the second to try.
 */
#include "sites/pictureaddress.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString addressBreak = QStringLiteral("\r\n");

QString OnTodaysStore(QString address) {
    static const QRegularExpression retiredStore(
        QStringLiteral(R"re(^(?:(?:https?:)?//)?nos\.netease\.com/(imglf\d*)/)re"),
        QRegularExpression::CaseInsensitiveOption);
    // Not below today's store itself: what was moved there stays.
    static const QRegularExpression retiredStoreBelowStandIn(
        QStringLiteral(
            R"re(^(https?://(?![^/?#]*\.lf127\.net/)[^/?#]+/)nos\.netease\.com/(imglf\d*)/)re"),
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = retiredStore.match(address); match.hasMatch()) {
        return QStringLiteral("https://") + match.captured(1).toLower() +
               QStringLiteral(".lf127.net/") + address.mid(match.capturedEnd());
    }
    if (const QRegularExpressionMatch match = retiredStoreBelowStandIn.match(address);
        match.hasMatch()) {
        return match.captured(1) + match.captured(2).toLower() + QStringLiteral(".lf127.net/") +
               address.mid(match.capturedEnd());
    }
    return address;
}

QString NormalOne(const QString& address, bool original) {
    QString normal = address.trimmed();
    if (normal.startsWith(u"//"))
        normal.prepend(u"https:");
    normal = OnTodaysStore(std::move(normal));
    if (original) {
        const qsizetype query = normal.indexOf(u'?');
        // Trimmed again, since blanks before the "?" become the end.
        if (query >= 0)
            normal = normal.first(query).trimmed();
    }
    return normal;
}

} // namespace

QString NormalPictureAddress(const QString& address, bool original) {
    QStringList addresses = address.split(addressBreak);
    for (QString& one : addresses)
        one = NormalOne(one, original);
    return addresses.join(addressBreak);
}
