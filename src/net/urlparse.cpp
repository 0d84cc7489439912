/*
 * Turns an address typed or assembled elsewhere into a normalised URL. Slashes are put right
 * first, then the UTF-8 bytes are escaped, and only then does libcurl parse the result. Scheme and
 * host are checked on the parsed parts, not on the raw text.
 */
#include "net/urlparse.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace {

QString WithSlashes(const QString& address) {
    QString result;
    result.reserve(address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address[i];
        if (c == u'?' || c == u'#') {
            result += QStringView(address).mid(i);
            break;
        }
        // The test looks at the output, so a run of backslashes gives one slash: "a\\b" becomes
        // "a/b". Forward slashes are copied as they are, which keeps the "//" after the scheme.
        if (c != u'\\')
            result += c;
        else if (!result.endsWith(u'/'))
            result += u'/';
    }
    return result;
}

QByteArray PercentEncoded(const QByteArray& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray result;
    result.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // "%" passes unchanged, so existing escapes are not encoded twice; "é" becomes "%C3%A9".
        if (byte > 0x20 && byte < 0x7f) {
            result += c;
        } else {
            result += '%';
            result += hex[byte >> 4];
            result += hex[byte & 0xf];
        }
    }
    return result;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

QByteArray Part(CURLU* url, CURLUPart what) {
    char* text = nullptr;
    if (curl_url_get(url, what, &text, 0) != CURLUE_OK)
        return {};
    // The copy must come before curl_free releases libcurl's string.
    QByteArray part(text);
    curl_free(text);
    return part;
}

} // namespace

QByteArray ParseUrl(const QString& address) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    const QByteArray encoded = PercentEncoded(WithSlashes(address).toUtf8());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, encoded.constData(), 0) != CURLUE_OK)
        return {};
    const QByteArray scheme = Part(url.get(), CURLUPART_SCHEME);
    const QByteArray host = Part(url.get(), CURLUPART_HOST);
    // libcurl decodes the host's percent-encoding and keeps a DEL or other control byte there.
    const bool controlInHost =
        std::any_of(host.begin(), host.end(), [](char c) { return uchar(c) <= ' ' || c == 0x7f; });
    if ((scheme != "http" && scheme != "https") || host.isEmpty() || controlInHost)
        return {};
    return Part(url.get(), CURLUPART_URL);
}
