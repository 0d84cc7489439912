/*
 * Runs one request until an attempt is accepted, the request is cancelled or the attempts run out.
 * Each attempt is sent, handed to KeepReply whether it succeeded or not, and then judged by
 * Accepted; a refused one waits in PauseBeforeRetry. The caller's response is reused, so after a
 * failure it shows the last attempt's reply.
 */
#include "net/fetchurl.h"

#include "net/bodydecoding.h"
#include "net/replyrecorder.h"

#include <chrono>
#include <thread>

namespace {

bool Accepted(const ST_URLREQUEST& request, const CUrlResponse& response, unsigned fetchOptions) {
    if (request.minLength == 0 && request.retryMarker.isEmpty())
        return true;
    QByteArray inflated;
    // The inflated copy serves this check only; response.body stays compressed for the caller.
    const bool inflate = (fetchOptions & URLF_KEEPCACHE) && response.compressed;
    if (inflate)
        InflateBody(response.body.constData(), response.body.size(), inflated);
    const QByteArray& text = inflate ? inflated : response.body;
    // The length must be exceeded: with minLength 100, 100 bytes are refused and 101 pass. An
    // empty text fails even with minLength 0.
    return quint64(text.size()) > request.minLength &&
           (request.retryMarker.isEmpty() || !text.contains(request.retryMarker));
}

bool Cancelled(const ST_URLREQUEST& request) {
    return request.cancelled && request.cancelled();
}

// The pause before another attempt, cut short when the request is cancelled meanwhile.
void PauseBeforeRetry(const ST_URLREQUEST& request) {
    constexpr auto step = std::chrono::milliseconds(50);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(request.retryDelaySec);
    while (!Cancelled(request) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(step);
}

} // namespace

bool FetchUrl(const ST_URLREQUEST& request, CUrlResponse& response, unsigned fetchOptions) {
    for (unsigned attempt = 0; attempt < request.retries; ++attempt) {
        const bool sent = response.Send(request, fetchOptions);
        KeepReply(request, response);
        if (sent && Accepted(request, response, fetchOptions))
            return true;
        if (Cancelled(request))
            return false;
        PauseBeforeRetry(request);
    }
    return false;
}
