/*
 * Fetches one page and sorts the outcome into page, sign-in, rate limit or failure.
 * FetchServicePage() waits for the host's turn if the request is paced, lets Ask() make one
 * attempt including its redirects, and repeats only rate-limited attempts, with growing waits
 * between them. A stop ends it at the turn, after an attempt or during a wait. The address tests
 * at the end serve Ask() too, which applies them before each request.
 */
#include "sites/servicepage.h"

#include "net/bodydecoding.h"
#include "net/fetchurl.h"
#include "net/replyheaders.h"
#include "net/urlparse.h"
#include "sites/pagepacer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// Far beyond any page of the service, inflated; a longer one is refused before it costs memory.
constexpr qsizetype PAGE_LIMIT = qsizetype(16) << 20;
constexpr int MOST_REDIRECTS = 10;
// A Retry-After longer than this is taken for a mistake rather than waited out.
constexpr std::chrono::seconds LONGEST_RETRY_AFTER(600);

enum class Reply { Page, SignIn, RateLimit, Failure };

// Outcome of one attempt: reply steers the retry loop, page is what the caller finally gets, and
// retryAfter is filled only for a rate limit that named a wait.
struct Attempt {
    Reply reply;
    ServicePage page;
    std::optional<std::chrono::milliseconds> retryAfter;
};

QString PathOf(const QString& url) {
    return QUrl(QString::fromLatin1(ParseUrl(url))).path();
}

// Reads both forms of the header, seconds or a date. "120" gives 120 s, "900" is held to 600 s and
// a date already past gives 0. Empty means the caller uses its own backoff.
std::optional<std::chrono::milliseconds> RetryAfter(const QString& headers) {
    const QString value = HeaderValue(headers, QLatin1StringView("Retry-After"));
    if (value.isEmpty())
        return std::nullopt;
    bool number = false;
    qint64 seconds = value.toLongLong(&number);
    if (!number) {
        const QDateTime when = QDateTime::fromString(value, Qt::RFC2822Date);
        if (!when.isValid())
            return std::nullopt;
        seconds = QDateTime::currentDateTimeUtc().secsTo(when);
    }
    seconds = std::clamp<qint64>(seconds, 0, LONGEST_RETRY_AFTER.count());
    return std::chrono::seconds(seconds);
}

// A reply the engine refused for its length, declared or received.
bool TooLarge(const CUrlResponse& response) {
    // A reply may be refused on its declared length before its body has come, so the body's size
    // alone would not show it.
    const std::optional<quint64> declared = DeclaredLength(response.headers);
    return response.body.size() > PAGE_LIMIT || (declared && *declared > quint64(PAGE_LIMIT));
}

// The body's bytes, inflated within the page limit.
Attempt RawPage(const CUrlResponse& response, int status) {
    QByteArray bytes = response.body;
    if (response.compressed) {
        bytes.clear();
        // The cap is one byte above the limit, so that a page of exactly PAGE_LIMIT bytes can be
        // told from a longer one.
        InflateBody(response.body.constData(), response.body.size(), bytes, PAGE_LIMIT + 1);
    }
    if (bytes.size() > PAGE_LIMIT)
        return {Reply::Failure, {PageFailure::TooLarge, {}, status}, {}};
    return {Reply::Page, {PageFailure::None, {}, status, std::move(bytes)}, {}};
}

// These two statuses demand that a POST is repeated with its body; after other redirects the
// request goes on as a GET without one.
bool KeepsMethod(int status) {
    return status == 307 || status == 308;
}

// One request of the page, following its redirects by hand so that a redirect to the sign-in
// or rate-limiting page is seen before it is followed.
Attempt Ask(const ServiceRequest& page, const ServiceFetch& fetch) {
    ST_URLREQUEST request(QString(), QString(), uint32_t(fetch.pageTimeout.count()));
    request.url = page.url;
    request.headers = page.headers;
    request.followRedirects = false;
    request.cancelled = fetch.stopped;
    request.maxSizeKB = int32_t(PAGE_LIMIT / 1024);
    request.pauseAfterRead = page.pauseAfterRead;
    request.usesCookieJar = page.usesCookieJar;
    if (!page.postData.isEmpty()) {
        request.verb = QStringLiteral("POST");
        request.SetPostData(page.postData);
    }
    CUrlResponse response;
    for (int hop = 0; hop <= MOST_REDIRECTS; ++hop) {
        // Tested at the top of each round, so it covers the first address as well as each
        // redirect's target before it is requested.
        if (IsSignInAddress(request.url))
            return {Reply::SignIn, {PageFailure::SignInNeeded}, {}};
        // The response here is still the redirect that led to this address, so a Retry-After is
        // read from that one.
        if (IsRateLimitAddress(request.url))
            return {Reply::RateLimit, {PageFailure::RateLimited}, RetryAfter(response.headers)};
        if (!FetchUrl(request, response, URLF_BROWSERAGENT))
            return {Reply::Failure,
                    {TooLarge(response) ? PageFailure::TooLarge : PageFailure::Unreachable},
                    {}};
        const int status = response.status;
        const QString location = HeaderValue(response.headers, QLatin1StringView("Location"));
        if (status / 100 == 3 && !location.isEmpty()) {
            const QUrl here(QString::fromLatin1(ParseUrl(request.url)));
            request.url = here.resolved(QUrl(location)).toString();
            if (!KeepsMethod(status)) {
                request.verb = QStringLiteral("GET");
                request.postData.clear();
            }
            continue;
        }
        if (status == 429 || status == 503)
            return {Reply::RateLimit,
                    {PageFailure::RateLimited, {}, status},
                    RetryAfter(response.headers)};
        if (status < 200 || status > 299)
            return {Reply::Failure, {PageFailure::ServerError, {}, status}, {}};
        if (page.raw)
            return RawPage(response, status);
        std::optional<QString> text = response.GetText(page.textOptions, PAGE_LIMIT);
        if (!text)
            return {Reply::Failure, {PageFailure::TooLarge, {}, status}, {}};
        return {Reply::Page, {PageFailure::None, std::move(*text), status}, {}};
    }
    // Reached when the eleventh request still answers with a redirect, ten having been followed.
    return {Reply::Failure, {PageFailure::ServerError}, {}};
}

QString HostOf(const QString& url) {
    return QUrl(QString::fromLatin1(ParseUrl(url))).host();
}

} // namespace

ServicePage FetchServicePage(const ServiceRequest& request, const ServiceFetch& fetch) {
    std::chrono::milliseconds backoff = fetch.firstWait;
    for (int retry = 0;; ++retry) {
        if (request.paced &&
            !ServicePacer().waitTurn(HostOf(request.url), fetch.pageInterval, fetch.stopped))
            return {PageFailure::Stopped};
        Attempt attempt = Ask(request, fetch);
        // Some busy answers come with a success status; the request's own test on the bytes turns
        // them into a rate limit, so they are retried like one. The bytes are filled for raw
        // requests.
        if (attempt.reply == Reply::Page && request.saysBusy &&
            request.saysBusy(attempt.page.bytes))
            attempt = {Reply::RateLimit, {PageFailure::RateLimited, {}, attempt.page.status}, {}};
        // Checked before the outcome is used, so an attempt broken off by the user is reported as
        // stopped, not as a failure.
        if (fetch.stopped && fetch.stopped())
            return {PageFailure::Stopped};
        // The first attempt is not a retry: with retries at 2, up to three are made, and the last
        // refusal is returned as it is.
        if (attempt.reply != Reply::RateLimit || retry >= fetch.retries)
            return attempt.page;
        const std::chrono::milliseconds wait = attempt.retryAfter.value_or(backoff);
        // Doubles after each refusal, even when Retry-After set the wait. From 5 s with a longest
        // wait of 12 s, the waits are 5, 10 and 12 s.
        backoff = std::min(backoff * 2, fetch.longestWait);
        // Rounded up, so a wait of 1500 ms is announced as 2 s.
        if (fetch.waiting)
            fetch.waiting(int(std::chrono::ceil<std::chrono::seconds>(wait).count()));
        if (!PauseUnlessStopped(wait, fetch.stopped))
            return {PageFailure::Stopped};
    }
}

// Looks at the path alone, so the host and the query make no difference.
bool IsSignInAddress(const QString& url) {
    return PathOf(url).startsWith(QLatin1String("/front/login"));
}

bool IsSignInPage(const QString& text) {
    static const QRegularExpression signInTitle(QStringLiteral(R"re(<title>\s*登录)re"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Accepts the type with or without quotes and anywhere among the tag's attributes; "[^>]*"
    // keeps the match within one tag.
    static const QRegularExpression passwordField(
        QStringLiteral(R"re(<input\b[^>]*\btype\s*=\s*["']?password)re"),
        QRegularExpression::CaseInsensitiveOption);
    return signInTitle.match(text).hasMatch() || passwordField.match(text).hasMatch();
}

bool IsRateLimitAddress(const QString& url) {
    return PathOf(url).startsWith(QLatin1String("/front/blog/post-redirect/rate-limiting"));
}
