/*
 * Converts text to GBK and bytes of several code pages to text, and tests whether bytes have the
 * structure of UTF-8. Both conversions end at the first NUL and make their converter anew for each
 * call, so calls share no state.
 */
#include "model/codepages.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray WideToGbk(const QString& text) {
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    const qsizetype nul = text.indexOf(QChar(0));
    return encoder.encode(nul < 0 ? QStringView(text) : QStringView(text).left(nul));
}

namespace {

// A fresh decoder per call: converters keep state and the callers run on many threads.
QStringDecoder DecoderFor(int codePage) {
    // Stateless: a character cut off at the end of the input is an error at once, not kept for a
    // next call.
    constexpr auto flags = QStringConverter::Flag::Stateless;
    switch (codePage) {
    case CP_ANSI:
    case CP_GBK:
        return QStringDecoder("GBK", flags);
    case CP_BIG5:
        return QStringDecoder("Big5", flags);
    case CP_EUCKR:
        return QStringDecoder("EUC-KR", flags);
    case CP_UTF8:
        return QStringDecoder(QStringConverter::Utf8, flags);
    default:
        // An invalid decoder, which BytesToWide answers with an empty string.
        return QStringDecoder();
    }
}

} // namespace

QString BytesToWide(const char* bytes, int codePage, qsizetype byteCount) {
    QStringDecoder decoder = DecoderFor(codePage);
    if (bytes == nullptr || byteCount <= 0 || !decoder.isValid())
        return {};
    QString text = decoder.decode(QByteArrayView(bytes, byteCount));
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool IsUtf8(const char* bytes, qsizetype byteCount) {
    if (bytes == nullptr || byteCount <= 0)
        return false;
    // Continuation bytes still due: E4 B8 AD sets it to 2 at E4, and the next two bytes bring it
    // back to 0.
    int expected = 0;
    bool asciiOnly = true;
    for (qsizetype i = 0; i < byteCount; ++i) {
        const auto byte = uint8_t(bytes[i]);
        if (expected > 0) {
            if (byte < 0x80 || byte > 0xBF)
                return false;
            --expected;
            continue;
        }
        if (byte < 0x80)
            continue;
        asciiOnly = false;
        // Tested from the highest lead byte down, as each later branch checks only its lower
        // bound.
        if (byte >= 0xFC && byte <= 0xFD)
            expected = 5;
        else if (byte >= 0xF8)
            expected = 4; // 0xF8 to 0xFB, and 0xFE, 0xFF
        else if (byte >= 0xF0)
            expected = 3;
        else if (byte >= 0xE0)
            expected = 2;
        else if (byte >= 0xC0)
            expected = 1;
        else
            return false; // a continuation byte where a lead byte belongs
    }
    // A sequence still open at the end fails, so a buffer cut in the middle of a character is not
    // taken for UTF-8.
    return expected == 0 && !asciiOnly;
}
