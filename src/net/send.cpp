#include "net/urlresponse.h"

#include "model/trace.h"
#include "net/atomicfile.h"
#include "net/bodydecoding.h"
#include "net/bodymarkers.h"
#include "net/cookieshare.h"
#include "net/picturebody.h"
#include "net/pictureend.h"
#include "net/replyheaders.h"
#include "net/requestheaders.h"
#include "net/transferrate.h"
#include "net/urlparse.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char DEFAULT_AGENT[] = "Mozilla/5.0 (Windows NT 5.1) AppleWebKit/537.36 (KHTML, like "
                                 "Gecko) Chrome/38.0.2125.104 Safari/537.36";
constexpr char BROWSER_AGENT[] = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                 "(KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36";
constexpr char IE_AGENT[] =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR "
    "2.0.50727; .NET CLR 3.5.30729; .NET CLR 3.0.30729; .NET4.0C; .NET4.0E)";
constexpr long READ_SIZE = 102399;
constexpr auto READ_PAUSE = std::chrono::milliseconds(10);
constexpr size_t POST_PIECE = 1024;
constexpr long MAX_REDIRECTS = 30;
constexpr quint64 BODY_RESERVE_LIMIT = quint64(64) << 20;
// How soon a cancelled transfer notices it.
constexpr int CANCEL_CHECK_MS = 50;
// A picture saved without an upper bound still ends here: a body that never ends must not fill
// the disk.
constexpr quint64 SAVED_BODY_LIMIT = quint64(1) << 30;

unsigned long Id(const void* record) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record));
}

// One attempt: what the libcurl callbacks read and write while the transfer runs.
struct Attempt {
    const ST_URLREQUEST& request;
    CUrlResponse& response;
    quint64 lowerBound;
    quint64 upperBound;
    QByteArray block{};            // header block of the reply being received
    bool judged = false;           // the final reply's header block is complete
    bool trimWhileReading = false; // plain reply kept in memory only
    bool stopped = false;          // stopAtMarker found: reading ended successfully
    bool cookiesSet = false;
    // A body with a target goes to its file as it arrives, after its first bytes have shown
    // that it is no page.
    std::unique_ptr<StreamingFile> file{};
    PictureEnd ending{};                       // where a picture's structure has come to
    FetchFailure refusal = FetchFailure::None; // why the attempt refused the reply itself
    CURLcode result = CURLE_OK;
    QByteArray head{};
    bool headJudged = false;
    quint64 saved = 0;   // bytes of the body written or held in head
    size_t unpaused = 0; // bytes of the current read handed over so far
    size_t posted = 0;
    bool connected = false;
    Clock::time_point lastMove{};
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
};

// The final reply's header block: kept, flagged and judged before any body byte is kept.
bool JudgeFinalHeaders(Attempt& a) {
    CUrlResponse& response = a.response;
    response.headers = QString::fromLatin1(a.block);
    response.status = StatusCode(a.block);
    response.compressed = a.block.contains("gzip");
    a.trimWhileReading = !response.compressed && a.request.savePath.isEmpty();
    const bool saving = !a.request.savePath.isEmpty();
    // An error page must never be saved as the picture.
    const int status = response.status;
    if (saving && (status < 200 || status > 299)) {
        a.refusal = FetchFailure::ErrorStatus;
        return false;
    }
    if (saving && a.request.wantsPicture && IsPageType(response.headers)) {
        a.refusal = FetchFailure::NotAPicture;
        return false;
    }
    // A compressed body that is saved is saved inflated: its declared length says nothing of
    // the size that counts.
    const bool encoded =
        saving && !HeaderValue(response.headers, QLatin1StringView("Content-Encoding")).isEmpty();
    const std::optional<quint64> length = DeclaredLength(response.headers);
    if (length && !encoded && (*length < a.lowerBound || *length > a.upperBound)) {
        a.refusal = FetchFailure::OutsideSizeWindow;
        return false;
    }
    if (saving) {
        a.file = std::make_unique<StreamingFile>(a.request.savePath);
        if (a.file->error() != 0)
            a.refusal = FetchFailure::NotWritten;
        return a.refusal == FetchFailure::None;
    }
    // One allocation for a declared body instead of a buffer that doubles as it grows; a
    // declared length is only a claim, so a huge one is not taken at its word.
    if (length)
        response.body.reserve(qsizetype(std::min<quint64>(*length, BODY_RESERVE_LIMIT)));
    return true;
}

bool Write(Attempt& a, const char* data, qsizetype length) {
    if (a.file->write(data, length))
        return true;
    a.refusal = FetchFailure::NotWritten;
    return false;
}

// The body's first bytes are held until they show whether it is a page.
bool JudgeHead(Attempt& a) {
    a.headJudged = true;
    if (a.request.wantsPicture && StartsAsHtml(a.head)) {
        a.refusal = FetchFailure::NotAPicture;
        return false;
    }
    return Write(a, a.head.constData(), a.head.size());
}

// A body with a target goes to its file; false ends the transfer as a failure.
bool SaveBody(Attempt& a, const char* data, size_t length) {
    a.saved += length;
    a.response.received = a.saved;
    if (a.saved > a.upperBound) {
        a.refusal = FetchFailure::OutsideSizeWindow;
        return false;
    }
    if (a.request.wantsPicture)
        a.ending.feed(data, qsizetype(length));
    if (a.headJudged)
        return Write(a, data, qsizetype(length));
    a.head.append(data, qsizetype(length));
    return a.head.size() < BODY_SNIFF_BYTES || JudgeHead(a);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    Attempt& a = *static_cast<Attempt*>(user);
    const size_t length = size * count;
    a.lastMove = Clock::now();
    if (a.judged)
        return length; // trailers after a chunked body
    const QByteArray line(data, qsizetype(length));
    if (line.startsWith("HTTP/"))
        a.block.clear();
    a.block += line;
    if (line.size() > 11 && line.first(11).compare("Set-Cookie:", Qt::CaseInsensitive) == 0)
        a.cookiesSet = true;
    if (line != "\r\n" && line != "\n")
        return length;
    if (StatusCode(a.block) < 200)
        return length; // an interim reply; the real one follows
    if (a.request.followRedirects && IsRedirect(a.block)) {
        Trace("dfdf3\t%lX", Id(&a));
        return length;
    }
    a.judged = true;
    return JudgeFinalHeaders(a) ? length : 0;
}

// libcurl hands one read of the socket over in pieces of CURL_MAX_WRITE_SIZE and a shorter
// last one: the pause follows the read, not every piece.
bool EndsARead(Attempt& a, size_t length) {
    a.unpaused += length;
    if (length >= CURL_MAX_WRITE_SIZE && a.unpaused < size_t(READ_SIZE))
        return false;
    a.unpaused = 0;
    return true;
}

// Markers and the size bound are applied as the bytes arrive; each read ends with the pause.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    Attempt& a = *static_cast<Attempt*>(user);
    const size_t length = size * count;
    if (a.file) {
        if (!SaveBody(a, data, length))
            return 0;
    } else {
        QByteArray& body = a.response.body;
        const qsizetype searched = body.size();
        body.append(data, qsizetype(length));
        if (a.trimWhileReading &&
            TrimByMarkers(body, a.request.skipToMarker, a.request.stopAtMarker, searched)) {
            a.stopped = true;
            return 0;
        }
        if (quint64(body.size()) > a.upperBound)
            return 0;
    }
    if (a.request.rate)
        a.request.rate->take(length, a.request.cancelled);
    if (EndsARead(a, length) && a.request.pauseAfterRead)
        std::this_thread::sleep_for(READ_PAUSE);
    return length;
}

size_t OnRequestBody(char* buffer, size_t size, size_t count, void* user) {
    Attempt& a = *static_cast<Attempt*>(user);
    const QByteArray& data = a.request.postData;
    const size_t piece = std::min({size * count, POST_PIECE, size_t(data.size()) - a.posted});
    std::memcpy(buffer, data.constData() + a.posted, piece);
    a.posted += piece;
    return piece;
}

// A redirect that keeps the method sends the body again from the start.
int OnRequestBodySeek(void* user, curl_off_t offset, int origin) {
    Attempt& a = *static_cast<Attempt*>(user);
    if (origin != SEEK_SET || offset < 0 || offset > a.request.postData.size())
        return CURL_SEEKFUNC_FAIL;
    a.posted = size_t(offset);
    return CURL_SEEKFUNC_OK;
}

// Connected (or a connection reused) and about to send: from now on every wait for bytes is
// bounded by the read time-out.
int OnConnected(void* user, char*, char*, int, int) {
    Attempt& a = *static_cast<Attempt*>(user);
    a.connected = true;
    a.lastMove = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// How long the transfer may wait for bytes before the read time-out is due; -1 once it is.
// Until the connection stands, curl's connect time-out is in charge.
int AllowedWaitMs(CURL* easy, Attempt& a) {
    if (!a.connected)
        return 1000;
    curl_off_t down = 0;
    curl_off_t up = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &up);
    const Clock::time_point now = Clock::now();
    if (down != a.lastDown || up != a.lastUp) {
        a.lastDown = down;
        a.lastUp = up;
        a.lastMove = now;
    }
    const auto left = std::chrono::milliseconds(a.request.readTimeoutMs) - (now - a.lastMove);
    return left.count() < 0 ? -1 : int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// Drives the transfer; true when it completed. The loop, not a once-a-second progress call,
// watches the read time-out, so that it holds to the millisecond order.
bool Perform(CURL* easy, Attempt& a) {
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    bool completed = false;
    for (int running = 1; curl_multi_perform(multi, &running) == CURLM_OK;) {
        if (running == 0) {
            int queued = 0;
            const CURLMsg* done = curl_multi_info_read(multi, &queued);
            completed = done && done->msg == CURLMSG_DONE && done->data.result == CURLE_OK;
            if (done && done->msg == CURLMSG_DONE)
                a.result = done->data.result;
            break;
        }
        int wait = AllowedWaitMs(easy, a);
        if (wait < 0)
            a.result = CURLE_OPERATION_TIMEDOUT;
        if (wait < 0 || (a.request.cancelled && a.request.cancelled()))
            break;
        if (a.request.cancelled)
            wait = std::min(wait, CANCEL_CHECK_MS);
        curl_multi_poll(multi, nullptr, 0, wait, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return completed;
}

const char* AgentOf(unsigned fetchOptions) {
    if (fetchOptions & URLF_BROWSERAGENT)
        return BROWSER_AGENT;
    return fetchOptions & URLF_IEAGENT ? IE_AGENT : DEFAULT_AGENT;
}

bool Saves(const ST_URLREQUEST& request) {
    return !request.savePath.isEmpty();
}

bool HasBody(const ST_URLREQUEST& request) {
    return request.verb == QLatin1String("POST") || !request.postData.isEmpty();
}

void SetRequest(CURL* easy, const ST_URLREQUEST& request, Attempt& a) {
    if (HasBody(request)) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postData.size()));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &OnRequestBody);
        curl_easy_setopt(easy, CURLOPT_READDATA, &a);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &OnRequestBodySeek);
        curl_easy_setopt(easy, CURLOPT_SEEKDATA, &a);
    }
    if (request.verb != QLatin1String("GET") && request.verb != QLatin1String("POST"))
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.toUtf8().constData());
}

void SetTransfer(CURL* easy, const QByteArray& url, unsigned fetchOptions, Attempt& a) {
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    if (a.request.usesCookieJar) {
        curl_easy_setopt(easy, CURLOPT_SHARE, CookieShare());
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, ""); // the cookie engine, on the shared jar
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, AgentOf(fetchOptions));
    // HTTP/1.1 as the header checks expect it: "Content-Length:" in that spelling.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, long(a.request.followRedirects));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // A proxy's answer to CONNECT is not the reply.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(a.request.connectTimeoutMs));
    // A transfer that crawls holds a worker as surely as one that stalls.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, long(a.request.lowSpeedBytesPerSec));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(a.request.lowSpeedSec));
    // A saved body is saved as it is meant to be read: inflated when it was sent compressed.
    if (Saves(a.request))
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, READ_SIZE);
    // The system's hashed certificate folder finds each issuer on demand; parsing the whole
    // bundle would cost every attempt some 20 ms. SKYLARK_CA_BUNDLE (tests) names a bundle.
    const char* bundle = std::getenv("SKYLARK_CA_BUNDLE");
    curl_easy_setopt(easy, CURLOPT_CAINFO, bundle && *bundle ? bundle : nullptr);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &a);
    SetRequest(easy, a.request, a);
}

// Runs the transfer; true when it completed or ended at the stop marker.
bool Transfer(const QByteArray& url, unsigned fetchOptions, Attempt& a) {
    CURLSH* share = CookieShare();
    CURL* easy = curl_easy_init();
    if (easy == nullptr)
        return false;
    Trace("%lX\t%lX\t%lX", Id(share), Id(easy), Id(&a));
    Trace("libcurl %s", curl_version_info(CURLVERSION_NOW)->version);
    curl_slist* headers =
        RequestHeaderList(a.request.headers, HasBody(a.request), Saves(a.request));
    SetTransfer(easy, url, fetchOptions, a);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    const bool completed = Perform(easy, a);
    // The read that found the end of the body is followed by its pause too.
    if (completed && a.request.pauseAfterRead)
        std::this_thread::sleep_for(READ_PAUSE);
    Trace("dfdf1");
    Trace("dfdf2");
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    Trace("dfdf4");
    Trace("release:%lX", Id(easy));
    Trace("release:%lX", Id(&a));
    if (a.cookiesSet)
        SaveCookieJarIfChanged();
    return completed || a.stopped;
}

// Why a transfer that did not complete failed.
FetchFailure FailureOf(const Attempt& a) {
    if (a.refusal != FetchFailure::None)
        return a.refusal;
    switch (a.result) {
    case CURLE_OPERATION_TIMEDOUT:
        return FetchFailure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return FetchFailure::CutShort;
    default:
        return a.response.status != 0 ? FetchFailure::CutShort : FetchFailure::Unreachable;
    }
}

// The whole body of a saved transfer: a picture only when it is one, of a size in the window,
// that ends as its format must: a server that closes early without a length, or declares one
// shorter than its picture, ends a reply that libcurl takes for complete.
bool Commit(Attempt& a) {
    if (a.request.wantsPicture && a.saved == 0) {
        a.refusal = FetchFailure::NotAPicture;
        return false;
    }
    if (a.saved < a.lowerBound || a.saved > a.upperBound) {
        a.refusal = FetchFailure::OutsideSizeWindow;
        return false;
    }
    if (!a.headJudged && !JudgeHead(a))
        return false;
    if (a.request.wantsPicture && !a.ending.whole()) {
        a.refusal = FetchFailure::CutShort;
        return false;
    }
    if (!a.file->commit()) {
        Trace("写入文件失败%d", a.file->error());
        return false;
    }
    return true;
}

} // namespace

bool CUrlResponse::Send(const ST_URLREQUEST& request, unsigned fetchOptions) {
    body.clear();
    headers.clear();
    status = 0;
    received = 0;
    failure = FetchFailure::None;
    skipToMarker = request.skipToMarker;
    stopAtMarker = request.stopAtMarker;
    compressed = false;

    const QByteArray url = ParseUrl(request.url);
    if (url.isEmpty()) {
        Trace("网址解析出错：%s", request.url.toUtf8().constData());
        failure = FetchFailure::Unreachable;
        return false;
    }
    // Without an upper bound a body in memory gets the memory bound, a saved one the disk's.
    const quint64 upperBound = request.maxSizeKB > 0 ? quint64(request.maxSizeKB) * 1024
                               : Saves(request)      ? SAVED_BODY_LIMIT
                                                     : quint64(BODY_LIMIT);
    Attempt attempt{.request = request,
                    .response = *this,
                    .lowerBound = quint64(std::max(request.minSizeKB, 0)) * 1024,
                    .upperBound = upperBound};
    if (!Transfer(url, fetchOptions, attempt)) {
        failure = FailureOf(attempt);
        return false;
    }
    if (!Saves(request)) {
        const auto size = quint64(body.size());
        if (size >= attempt.lowerBound && size <= attempt.upperBound)
            return true;
        failure = FetchFailure::OutsideSizeWindow;
        return false;
    }
    if (Commit(attempt))
        return true;
    failure = attempt.refusal == FetchFailure::None ? FetchFailure::NotWritten : attempt.refusal;
    return false;
}
