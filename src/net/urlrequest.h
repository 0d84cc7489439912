#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class TransferRate;

// Fetch options of FetchUrl.
enum : unsigned {
    URLF_KEEPCACHE = 0x01, // no cache here; the acceptance test inflates a compressed body
    URLF_USECACHE = 0x02,  // no cache here: no effect
    URLF_IEAGENT = 0x40,   // identify with the second agent string
    // Identify as a current desktop browser: the service's own pages serve old agents less.
    URLF_BROWSERAGENT = 0x80,
};

// One HTTP request. The caller fills it; the engine only reads it.
struct ST_URLREQUEST {
    ST_URLREQUEST(const QString& address, const QString& targetPath, uint32_t timeoutMs);

    // Keeps a copy of the bytes before the first NUL; empty data means no body.
    void SetPostData(const QByteArray& data);

    QString url;
    QString verb = QStringLiteral("GET");
    QString headers; // extra lines separated by CR LF, sent as given
    QByteArray skipToMarker;
    QByteArray stopAtMarker;
    QByteArray retryMarker;
    QString savePath; // empty: the body stays in memory only
    QByteArray postData;
    uint32_t readTimeoutMs;
    uint32_t connectTimeoutMs;
    int32_t minSizeKB = 0; // 0: no lower bound
    int32_t maxSizeKB = 0; // 0: no upper bound
    uint32_t minLength = 0;
    // Slower than this many bytes a second for this many seconds is a time-out.
    uint32_t lowSpeedBytesPerSec = 1024;
    uint32_t lowSpeedSec = 30;
    uint8_t retries = 1;
    uint8_t retryDelaySec = 1;
    // A saved body counts only when it is a picture: not empty, not a page, not text.
    bool wantsPicture = false;
    // Off: a redirect is the reply, so that the caller can see where it leads before going.
    bool followRedirects = true;
    // Asked while the transfer runs: true ends it at once, as a failure. Empty: never.
    std::function<bool()> cancelled;
    // The pause after each read of the body, which keeps one transfer near 10 MB/s; off, the
    // body is read as fast as it comes.
    bool pauseAfterRead = true;
    // Whether the jar's cookies go with the request, and the reply's are kept in the jar.
    bool usesCookieJar = true;
    // The bandwidth this transfer shares with others, owned by the caller; none: no limit.
    TransferRate* rate = nullptr;
};
