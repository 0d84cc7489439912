#include "net/bodydecoding.h"

#include "model/codepages.h"
#include "model/filename.h"
#include "net/bodymarkers.h"
#include "net/urlresponse.h"

#include <zlib.h>

bool InflateBody(const char* bytes, qsizetype length, QByteArray& output, qsizetype limit) {
    z_stream stream{};
    // 15 window bits plus 32: a zlib or a gzip header is recognised.
    if (inflateInit2(&stream, 47) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream.avail_in = uInt(length);
    const qsizetype start = output.size();
    int status = Z_OK;
    char buffer[8192];
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - stream.avail_out);
        const qsizetype room = limit - (output.size() - start);
        if (produced > room) {
            output.append(buffer, room);
            status = Z_MEM_ERROR;
            break;
        }
        output.append(buffer, produced);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

namespace {

QByteArray UpToFirstNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QString FromAnsi(const QByteArray& bytes) {
    const QByteArray text = UpToFirstNul(bytes);
    return BytesToWide(text.constData(), CP_ANSI, text.size());
}

QString FromCodePage(const QByteArray& bytes, int codePage) {
    return BytesToWide(bytes.constData(), codePage, bytes.size());
}

QString Convert(QByteArray bytes, const QString& headers, unsigned options) {
    if (headers.contains(QLatin1String("charset=GBK"))) {
        if (!(options & TEXT_KEEPNUL))
            return FromAnsi(bytes);
        // NUL bytes become DEL for the conversion; every DEL is then dropped.
        bytes.replace('\0', '\x7f');
        return FromCodePage(bytes, CP_ANSI).remove(QChar(0x7f));
    }
    if (options & TEXT_UTF8)
        return FromCodePage(bytes, CP_UTF8);
    if (options & TEXT_EUCKR)
        return FromCodePage(bytes, CP_EUCKR);
    if (options & TEXT_BIG5)
        return FromCodePage(bytes, CP_BIG5);
    if ((options & TEXT_AUTO) && IsUtf8(bytes.constData(), bytes.size()))
        return FromCodePage(bytes, CP_UTF8);
    return FromAnsi(bytes);
}

} // namespace

namespace {

// The body's text once its bytes are inflated (when asked for) and cut to at most limit
// bytes; whether it was cut tells cut.
QString DecodedText(const CUrlResponse& response, unsigned textOptions, qsizetype limit,
                    bool& cut) {
    QByteArray bytes;
    if ((textOptions & TEXT_INFLATE) && response.compressed) {
        // One byte beyond the limit tells a body that is too long from one that just fits.
        InflateBody(response.body.constData(), response.body.size(), bytes, limit + 1);
        cut = bytes.size() > limit;
        bytes.truncate(limit);
    } else {
        cut = response.body.size() > limit;
        bytes = response.body.left(limit);
    }
    if (response.compressed)
        TrimByMarkers(bytes, response.skipToMarker, response.stopAtMarker);
    QString text = Convert(std::move(bytes), response.headers, textOptions);
    if (!(textOptions & TEXT_KEEPENTITIES))
        DecodeHtmlEntities(text);
    return text;
}

} // namespace

QString CUrlResponse::GetText(unsigned textOptions) const {
    // A body past the memory bound is cut there.
    bool cut = false;
    return DecodedText(*this, textOptions, BODY_LIMIT, cut);
}

std::optional<QString> CUrlResponse::GetText(unsigned textOptions, qsizetype limit) const {
    bool cut = false;
    QString text = DecodedText(*this, textOptions, limit, cut);
    if (cut)
        return std::nullopt;
    return text;
}
