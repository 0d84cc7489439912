#include "sites/siterecognition.h"

#include <QUrl>

#include <iterator>

namespace {

struct DomainRow {
    const char* fragment;
    // The position of the site's name in SiteNames, so a name inserted in the middle of that list
    // shifts the meaning of every later row: "lofter.com" is 19, the twentieth name.
    int siteIndex;
};

// Tested in order; the first match wins. A trailing "/" keeps a domain from matching a longer one.
constexpr DomainRow domainRows[] = {
    {"qq.com/", 0},        {"baidu.com", 1},        {"163.com", 2},     {"renren.com", 3},
    {"sina.com.cn", 4},    {"weibo.com/", 4},       {"56.com", 5},      {"poco.cn", 6},
    {"yupoo.com", 7},      {"51.com", 8},           {"zol.com.cn/", 9}, {"pchome.net", 10},
    {"taobao.com", 11},    {"tmall.com/", 11},      {"1688.com", 11},   {"moko.cc", 12},
    {"babytree.com", 13},  {"pconline.com.cn", 14}, {"hupu.com", 15},   {"jd.com", 16},
    {"instagram.com", 17}, {"huaban.com", 18},      {"lofter.com", 19},
};

constexpr const char* tencentWeiboHost = "t.qq.com";
constexpr const char* qqGroupHost = "qun.qq.com";

// A fragment at the very start of the text is no domain of an address.
bool MatchesDomain(const QString& text, const char* fragment) {
    return text.indexOf(QLatin1String(fragment)) >= 1;
}

} // namespace

QStringList SiteNames() {
    return {
        QStringLiteral("QQ空间"),     QStringLiteral("百度相册"), QStringLiteral("网易相册"),
        QStringLiteral("人人网"),     QStringLiteral("新浪"),     QStringLiteral("56网"),
        QStringLiteral("POCO"),       QStringLiteral("又拍"),     QStringLiteral("51相册"),
        QStringLiteral("中关村在线"), QStringLiteral("PChome"),   QStringLiteral("淘宝天猫"),
        QStringLiteral("美空"),       QStringLiteral("宝宝树"),   QStringLiteral("太平洋电脑网"),
        QStringLiteral("虎扑"),       QStringLiteral("京东"),     QStringLiteral("Instagram"),
        QStringLiteral("花瓣"),       QStringLiteral("LOFTER")};
}

bool HasWebScheme(const QString& text) {
    return text.contains(QLatin1String("http://")) || text.contains(QLatin1String("https://"));
}

QString WithWebScheme(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1String("://")))
        return text;
    // Strict parsing makes text that is no well-formed address invalid, so it comes back
    // unchanged. "someone.lofter.com/x" has a dotted host and gets the scheme; "hello" parses too,
    // but its host has no dot.
    const QUrl url(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString host = url.host();
    const bool namesHost =
        url.isValid() && (host.contains(u'.') || host == QLatin1String("localhost"));
    return namesHost ? QStringLiteral("https://") + text : text;
}

SiteGuess RecognizeSite(const QString& address, int currentSite) {
    if (!HasWebScheme(address))
        return {-1, -1};
    int site = currentSite;
    for (const DomainRow& row : domainRows) {
        if (MatchesDomain(address, row.fragment)) {
            site = row.siteIndex;
            break;
        }
    }
    int subKind = -1;
    if (site == 0) {
        if (MatchesDomain(address, tencentWeiboHost))
            subKind = 2;
        else if (MatchesDomain(address, qqGroupHost))
            subKind = 1;
    }
    return {site, subKind};
}
