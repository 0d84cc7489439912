#pragma once

#include <QByteArray>

// Text options of CUrlResponse::GetText.
enum : unsigned {
    TEXT_INFLATE = 0x01, // inflate a compressed body first
    TEXT_UTF8 = 0x02,
    TEXT_EUCKR = 0x04,
    TEXT_BIG5 = 0x08,
    TEXT_AUTO = 0x10,         // UTF-8 when IsUtf8 accepts the bytes, else GBK
    TEXT_KEEPNUL = 0x20,      // for a reply declared GBK: NUL bytes do not end the text
    TEXT_KEEPENTITIES = 0x40, // entities as written, so that markup and text stay apart
};

// The most a body may take in memory, as received or inflated: a reply cannot exhaust memory.
constexpr qsizetype BODY_LIMIT = qsizetype(512) << 20;

// Appends the inflated bytes of a zlib or gzip stream to output; true only when the end of
// the stream was reached. A damaged stream leaves what could be inflated before the fault;
// output past the limit is dropped.
bool InflateBody(const char* bytes, qsizetype length, QByteArray& output,
                 qsizetype limit = BODY_LIMIT);
