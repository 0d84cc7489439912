#include "model/textutils.h"

QString ExtractBetween(QString& source, const QString& startMarker, const QString& endMarker,
                       unsigned options) {
    QString rest = source;
    QString result;
    const qsizetype start = rest.indexOf(startMarker);
    if (start >= 0) {
        rest.remove(0, start + startMarker.size());
        if (options & EXTRACT_TO_END)
            result = rest;
        const qsizetype end = rest.indexOf(endMarker);
        if (end >= 0)
            result = rest.left(end);
    }
    // Only past the start marker, so that the next call finds the next start marker.
    if (options & EXTRACT_CONSUME)
        source = rest;
    return result;
}

qsizetype SkipPast(const QString& marker, bool includeMarker, QString& text) {
    const qsizetype position = text.indexOf(marker);
    if (position >= 0)
        text.remove(0, position + (includeMarker ? marker.size() : 0));
    return position;
}

qsizetype CutAt(const QString& marker, QString& text) {
    const qsizetype position = text.indexOf(marker);
    if (position >= 0)
        text.truncate(position);
    return position;
}

qsizetype CountOf(const QString& text, const QString& separator) {
    // QString::count would count overlapping occurrences; an empty separator would never end.
    if (separator.isEmpty())
        return 0;
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0;
         at = text.indexOf(separator, at + separator.size()))
        ++count;
    return count;
}

qsizetype SplitText(const QString& text, const QString& separator, QStringList& pieces) {
    pieces.clear();
    const qsizetype count = CountOf(text, separator);
    if (count > 0)
        pieces = text.split(separator, Qt::KeepEmptyParts);
    return count;
}

void ReplaceList(QString& target, const QString& findList, const QString& replaceList) {
    const QString bar = QStringLiteral("|");
    if (CountOf(findList, bar) != CountOf(replaceList, bar)) {
        if (!findList.isEmpty())
            target.replace(findList, replaceList);
        return;
    }
    const QStringList finds = findList.split(bar, Qt::KeepEmptyParts);
    const QStringList replaces = replaceList.split(bar, Qt::KeepEmptyParts);
    for (qsizetype i = 0; i < finds.size(); ++i) {
        // An empty piece would otherwise be inserted between every two characters.
        if (!finds[i].isEmpty())
            target.replace(finds[i], replaces[i]);
    }
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

namespace {

// Reads the digits the way the C library's base-16 conversion does: leading blanks, a sign and
// a "0x" prefix are allowed, and reading stops at the first character that is not a digit.
int ReadHex(QStringView digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i].isSpace())
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == u'+' || digits[i] == u'-'))
        negative = digits[i++] == u'-';
    if (i + 1 < digits.size() && digits[i] == u'0' &&
        (digits[i + 1] == u'x' || digits[i + 1] == u'X'))
        i += 2;
    int value = 0;
    while (i < digits.size() && HexDigit(digits[i]) >= 0)
        value = value * 16 + HexDigit(digits[i++]);
    return negative ? -value : value;
}

} // namespace

QString DecodeUnicodeEscapes(const QString& text) {
    QStringList pieces;
    if (SplitText(text, QStringLiteral("\\u"), pieces) == 0)
        return text;
    QString result = pieces.first();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        if (piece.size() >= 4) {
            // A negative reading wraps to a code unit, as the C library's conversion would.
            const auto code = char16_t(ReadHex(QStringView(piece).first(4)));
            if (code != 0) {
                result += QChar(code);
                result += QStringView(piece).sliced(4);
                continue;
            }
        }
        // Too short, or four characters that read as no code at all: they stay as they are
        // rather than become a NUL; only the escape is lost.
        result += piece;
    }
    return result;
}
