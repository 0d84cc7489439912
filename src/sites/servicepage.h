#pragma once

#include "model/pagefailure.h"
#include "sites/stoppablepause.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// One page of the service: the archive page, an archive call or a post page.
struct ServiceRequest {
    QString url;
    QString headers;     // extra header lines, CR LF between them
    QByteArray postData; // empty: a GET
    unsigned textOptions = 0;
    // Post pages keep the host's interval (pageInterval of ServiceFetch); others go at once.
    bool paced = false;
    // The body's bytes (inflated) are wanted instead of its text: JSON is no page to decode.
    bool raw = false;
    // Whether a raw body says, in the service's own words, that it is too busy to answer: such a
    // reply is waited out and asked again as a rate-limited page is.
    std::function<bool(const QByteArray& body)> saysBusy;
    // The engine's pause after each read of the body.
    bool pauseAfterRead = true;
    bool usesCookieJar = true;
};

// How a job fetches the service's pages.
struct ServiceFetch {
    StopQuery stopped;
    // Told before each wait on a rate limit, with the seconds it lasts.
    std::function<void(int seconds)> waiting;
    std::chrono::milliseconds pageInterval{0};
    // How long a page may keep the job waiting for its next byte.
    std::chrono::milliseconds pageTimeout{20000};
    // Waits on a rate limit: the first, doubled each time up to the longest, unless the
    // service says how long (Retry-After). After the last retry the page counts as refused.
    std::chrono::milliseconds firstWait{3000};
    std::chrono::milliseconds longestWait{60000};
    int retries = 5;
};

struct ServicePage {
    PageFailure failure = PageFailure::None;
    QString text{}; // when the page was read
    int status = 0;
    QByteArray bytes{}; // instead of the text, when the request asked for them
};

// Fetches the page, sees where its redirects lead, and waits and asks again while the service
// limits the rate. A sign-in page, a rate-limiting page or an error status is never taken for
// the page.
ServicePage FetchServicePage(const ServiceRequest& request, const ServiceFetch& fetch);

// The service's sign-in and rate-limiting pages, by their address.
bool IsSignInAddress(const QString& url);

// Whether a page is the service's sign-in form, which it also answers in place of a guarded page,
// with status 200 and no redirect.
bool IsSignInPage(const QString& text);
bool IsRateLimitAddress(const QString& url);
