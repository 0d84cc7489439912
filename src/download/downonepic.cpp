#include "download/downonepic.h"

#include "download/picpool.h"
#include "net/fetchurl.h"

#include <algorithm>

namespace {

constexpr uint32_t CONNECT_TIMEOUT_MS = 20000;
const QString addressBreak = QStringLiteral("\r\n");

// Under the user's limit every thread may get its share only: the slowest speed a picture may
// keep stays below it, or a low limit would time every picture out.
uint32_t LowSpeedFloor(const PicPool& pool) {
    const uint64_t floor = uint64_t(pool.more.lowSpeedBytesPerSec);
    if (!pool.rate)
        return uint32_t(floor);
    const uint64_t share = uint64_t(pool.more.limitRateKBps) * 1024 /
                           std::max<uint64_t>(pool.params.threadCount, 1) / 4;
    return uint32_t(std::min(floor, share));
}

// How the picture ended: saved (None) with its bytes, else why not. The second address after
// CR LF is tried only when the first gave no byte at all; a body refused by the size window is
// an answer, not a missing picture.
PicPool::Ended FetchPicture(const PicPool& pool, int job) {
    const ST_PICJOBLIST& jobs = pool.jobs;
    ST_URLREQUEST request(QString(), QString(), CONNECT_TIMEOUT_MS);
    CUrlResponse response;
    const QString& address = jobs.urls[job];
    const qsizetype lineBreak = address.indexOf(addressBreak);
    request.url = lineBreak < 0 ? address : address.left(lineBreak);
    request.readTimeoutMs = uint32_t(pool.params.timeoutSec) * 1000;
    request.lowSpeedBytesPerSec = LowSpeedFloor(pool);
    request.lowSpeedSec = uint32_t(pool.more.lowSpeedSec);
    request.pauseAfterRead = pool.more.pauseAfterRead;
    request.rate = pool.rate.get();
    if (!jobs.headerTexts.isEmpty())
        request.headers = jobs.headerTexts[job];
    request.minSizeKB = pool.params.minSizeK;
    request.maxSizeKB = pool.params.maxSizeK;
    // Names are made inside the album folder and never hold a path of their own.
    request.savePath = jobs.folder + jobs.fileNames[job];
    request.wantsPicture = true;
    request.cancelled = [&pool] {
        return pool.cancelled();
    };
    request.retries = 2;
    request.retryDelaySec = 1;

    const unsigned options = URLF_KEEPCACHE | URLF_USECACHE;
    bool saved = FetchUrl(request, response, options);
    if (!saved && response.received == 0 && lineBreak >= 0) {
        request.url = address.mid(lineBreak + addressBreak.size());
        saved = FetchUrl(request, response, options);
    }
    if (!saved)
        return {job, response.failure, 0, response.status};
    return {job, FetchFailure::None, qint64(response.received), response.status};
}

} // namespace

PicPool::Ended DownOnePicFunc(const PicPool& pool, int job) {
    PicPool::Ended ended{job, FetchFailure::NotWritten};
    try {
        ended = FetchPicture(pool, job);
    } catch (...) {
        // Whatever went wrong, the picture is not on disk and the run must still go on.
    }
    ended.cancelled = ended.failure != FetchFailure::None && pool.cancelled();
    return ended;
}
