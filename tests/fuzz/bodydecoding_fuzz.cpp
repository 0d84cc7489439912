// Reply bodies as the engine decodes them: the first byte holds the text options (0x80: the
// body came compressed), the rest is the body.

#include "fuzzsupport.h"
#include "model/codepages.h"
#include "net/bodydecoding.h"
#include "net/urlresponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const unsigned options = data[0] & 0x7f;
    const QByteArray body = InputBytes(data + 1, size - 1);

    constexpr qsizetype limit = 1 << 16;
    QByteArray inflated;
    InflateBody(body.constData(), body.size(), inflated, limit);
    FUZZ_PROMISE(inflated.size() <= limit, QString::number(inflated.size()));

    for (const int codePage : {CP_ANSI, CP_GBK, CP_BIG5, CP_EUCKR, CP_UTF8})
        BytesToWide(body.constData(), codePage, body.size());
    IsUtf8(body.constData(), body.size());

    // As a page of any server, and as one declared GBK whose text lies between markers.
    CUrlResponse response;
    response.body = body;
    response.compressed = data[0] & 0x80;
    response.GetText(options);
    response.headers =
        QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\n");
    response.skipToMarker = "<body";
    response.stopAtMarker = "</body>";
    const std::optional<QString> bounded = response.GetText(options, limit);
    FUZZ_PROMISE(!bounded || bounded->size() <= limit, QString::number(bounded->size()));
    return 0;
}
