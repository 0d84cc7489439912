/*
 * Sorts an address into a tag, the user's likes, a collection, a post or a blog, and builds a
 * blog's address from its name. ReadLofterAddress tries the special paths first, on whatever host,
 * and only then takes the rest for a blog, so the order of its tests decides the kind. An address
 * that fits nothing comes back with its default kind.
 */
#include "sites/lofteraddress.h"

#include "net/urlparse.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString lofterDomain = QStringLiteral("lofter.com");
// The first entry is also the order used when an address names none or an unknown one.
const QStringList tagOrders = {QStringLiteral("new"), QStringLiteral("date"),
                               QStringLiteral("week"), QStringLiteral("month"),
                               QStringLiteral("total")};

// The dot belongs to the test: "name.lofter.com" passes, "notlofter.com" does not.
bool OnService(const QUrl& url) {
    const QString host = url.host().toLower();
    return host == lofterDomain || host.endsWith(u'.' + lofterDomain);
}

// The service's own host, where blogs do not live.
bool IsServiceHome(const QUrl& url) {
    const QString host = url.host().toLower();
    return host == lofterDomain || host == QStringLiteral("www.") + lofterDomain;
}

// The path's words, each decoded alone so that an encoded "/" stays inside its word.
QStringList PathWords(const QUrl& url) {
    QStringList words;
    for (const QString& word : url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
        words.append(QUrl::fromPercentEncoding(word.toUtf8()));
    return words;
}

QString Origin(const QUrl& url) {
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

// The key's case is ignored, the first match wins, and a missing key gives an empty string.
QString QueryValue(const QUrl& url, const QString& key) {
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

LofterAddress ReadLofterAddress(const QString& address) {
    const QUrl url(QString::fromLatin1(ParseUrl(address)));
    const QStringList words = PathWords(url);
    const bool onService = OnService(url);
    LofterAddress read;
    if (words.size() >= 2 && words[0] == QLatin1String("tag")) {
        read.kind = LofterAddress::Tag;
        read.tag = words[1];
        // "/tag/cat/WEEK" gives "week", while "/tag/cat/other" and "/tag/cat" give "new".
        read.order = words.size() >= 3 && tagOrders.contains(words[2].toLower())
                         ? words[2].toLower()
                         : tagOrders.first();
        return read;
    }
    // Only the single word counts; a longer path starting with "like" goes on to the tests below.
    if (words.size() == 1 && words[0] == QLatin1String("like")) {
        read.kind = LofterAddress::MyLikes;
        return read;
    }
    // May be empty: a collection address without the id is still returned as a collection.
    const QString collectionId = QueryValue(url, QStringLiteral("collectionId"));
    if (!words.isEmpty() && (words[0] == QLatin1String("collection") ||
                             words.join(u'/') == QLatin1String("front/blog/collection/share"))) {
        read.kind = LofterAddress::Collection;
        read.collectionId = collectionId;
        return read;
    }
    // Anything else on a host is a blog: the service's own home has none.
    if (url.host().isEmpty() || (IsServiceHome(url) && words.isEmpty()))
        return read;
    read.kind = LofterAddress::Blog;
    // A blog lives at its host's root, on the service or a domain of its own; a stand-in may
    // serve one below a word of its path.
    const qsizetype blogWords = onService ? 0 : 1; // before "post", at most
    // On the service "post" must be the first word; elsewhere "/name/post/1a_2b" matches at index
    // 1. The size test keeps words[post + 1] in range, so a path ending in "post" stays a blog.
    for (qsizetype post = 0; post <= blogWords && post + 1 < words.size(); ++post) {
        if (words[post] == QLatin1String("post")) {
            read.kind = LofterAddress::Post;
            read.permalink = words[post + 1];
            break;
        }
    }
    return read;
}

// Wants two hexadecimal numbers joined by one underscore: "1a2b_3c" passes, "1a2b" does not.
bool IsServicePermalink(const QString& permalink) {
    static const QRegularExpression shape(QStringLiteral("^[0-9a-fA-F]+_[0-9a-fA-F]+$"));
    return shape.match(permalink).hasMatch();
}

// On the service the name becomes part of the host; elsewhere it becomes the first path word, the
// one ReadLofterAddress allows before "post". Percent-encoding keeps a "/" in the name from
// splitting that word.
QString BlogAddressNamed(const QString& blogName, const QString& listingAddress) {
    const QUrl url(QString::fromLatin1(ParseUrl(listingAddress)));
    const QString word = QString::fromUtf8(QUrl::toPercentEncoding(blogName));
    if (OnService(url))
        return QStringLiteral("https://") + word + u'.' + lofterDomain + u'/';
    return Origin(url) + u'/' + word + u'/';
}

QString AcceptedAddressesText() {
    return QStringLiteral(
        "这个地址不是可以获取的LOFTER地址。可以获取：\n"
        "博客：https://名字.lofter.com/\n"
        "文章：https://名字.lofter.com/post/…\n"
        "标签：https://www.lofter.com/tag/标签名\n"
        "合集：https://www.lofter.com/front/blog/collection/share?collectionId=编号\n"
        "我的喜欢（需登录）：https://www.lofter.com/like");
}
