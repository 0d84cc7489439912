#include "net/fetchurl.h"

#include "net/bodydecoding.h"

#include <chrono>
#include <thread>

namespace {

bool Accepted(const ST_URLREQUEST& request, const CUrlResponse& response, unsigned fetchOptions) {
    if (request.minLength == 0 && request.retryMarker.isEmpty())
        return true;
    QByteArray inflated;
    const bool inflate = (fetchOptions & URLF_KEEPCACHE) && response.compressed;
    if (inflate)
        InflateBody(response.body.constData(), response.body.size(), inflated);
    const QByteArray& text = inflate ? inflated : response.body;
    return quint64(text.size()) > request.minLength &&
           (request.retryMarker.isEmpty() || !text.contains(request.retryMarker));
}

} // namespace

bool FetchUrl(const ST_URLREQUEST& request, CUrlResponse& response, unsigned fetchOptions) {
    for (unsigned attempt = 0; attempt < request.retries; ++attempt) {
        if (response.Send(request, fetchOptions) && Accepted(request, response, fetchOptions))
            return true;
        std::this_thread::sleep_for(std::chrono::seconds(request.retryDelaySec));
    }
    return false;
}
