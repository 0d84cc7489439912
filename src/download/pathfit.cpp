#include "download/pathfit.h"

namespace {

qsizetype Utf8Bytes(char32_t codePoint) {
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

} // namespace

QString FitNameComponent(const QString& stem, const QString& tail) {
    // A NUL would end the name early inside the system call, so it never reaches one.
    QString fittedStem = stem;
    fittedStem.remove(QChar(0));
    QString fittedTail = tail;
    fittedTail.remove(QChar(0));

    qsizetype budget = NAME_MAX_BYTES - fittedTail.toUtf8().size();
    qsizetype end = 0;
    while (end < fittedStem.size()) {
        qsizetype next = end + 1;
        char32_t codePoint = fittedStem[end].unicode();
        if (fittedStem[end].isHighSurrogate() && next < fittedStem.size() &&
            fittedStem[next].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(fittedStem[end], fittedStem[next]);
            ++next;
        }
        budget -= Utf8Bytes(codePoint);
        if (budget < 0)
            break;
        end = next;
    }
    fittedStem.truncate(end);
    return fittedStem + fittedTail;
}
