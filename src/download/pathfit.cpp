#include "download/pathfit.h"

#include <algorithm>

namespace {

qsizetype Utf8Bytes(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

// A NUL would end the name early inside the system call, so it never reaches one.
QString WithoutNul(QString text) {
    text.remove(QChar(0));
    return text;
}

// The longest start of text that fits budget bytes of UTF-8, cut at a character boundary.
QString CutToBytes(QString text, qsizetype budget) {
    qsizetype end = 0;
    while (end < text.size()) {
        qsizetype next = end + 1;
        char32_t codePoint = text[end].unicode();
        if (text[end].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[end], text[next]);
            ++next;
        }
        budget -= Utf8Bytes(codePoint);
        if (budget < 0)
            break;
        end = next;
    }
    text.truncate(end);
    return text;
}

// The stem cut so that it and the tail fit nameBytes together.
QString FitStem(const QString& stem, const QString& fittedTail, qsizetype nameBytes) {
    return CutToBytes(WithoutNul(stem), nameBytes - fittedTail.toUtf8().size());
}

} // namespace

QString FitNameComponent(const QString& stem, const QString& tail) {
    const QString fittedTail = WithoutNul(tail);
    return FitStem(stem, fittedTail, NAME_MAX_BYTES) + fittedTail;
}

QString FitNameInFolder(const QString& folder, const QString& stem, const QString& tail) {
    const qsizetype roomInPath = PATH_MAX_BYTES - 1 - folder.toUtf8().size();
    const QString fittedTail = WithoutNul(tail);
    const QString fittedStem = FitStem(stem, fittedTail, std::min(NAME_MAX_BYTES, roomInPath));
    if (fittedStem.isEmpty())
        return FitNameComponent(stem, tail);
    return fittedStem + fittedTail;
}

QString FittedFolder(QString folder) {
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder.isEmpty() ? folder : FitNameComponent(folder) + u'/';
}
