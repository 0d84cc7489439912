/*
 * Picks single facts out of a raw header block by plain text search, each call reading it afresh
 * and answering with 0, false, nothing or an empty string when the fact is absent.
 */
#include "net/replyheaders.h"

#include "model/textutils.h"

#include <QList>

#include <limits>

int StatusCode(const QByteArray& block) {
    if (!block.startsWith("HTTP/"))
        return 0;
    const qsizetype space = block.indexOf(' ');
    // Takes three characters after the first space: "HTTP/1.1 200 OK" gives 200, and text that is
    // no number gives 0.
    return space < 0 ? 0 : block.mid(space + 1, 3).toInt();
}

bool IsRedirect(const QByteArray& block) {
    if (StatusCode(block) / 100 != 3)
        return false;
    for (const QByteArray& line : block.split('\n')) {
        if (line.size() > 9 && line.first(9).compare("Location:", Qt::CaseInsensitive) == 0 &&
            !line.sliced(9).trimmed().isEmpty())
            return true;
    }
    return false;
}

std::optional<quint64> DeclaredLength(const QString& headers) {
    QString rest = headers;
    if (SkipPast(QStringLiteral("Content-Length:"), true, rest) < 0)
        return std::nullopt;
    qsizetype at = 0;
    while (at < rest.size() && (rest[at] == u' ' || rest[at] == u'\t'))
        ++at;
    constexpr quint64 most = std::numeric_limits<quint64>::max();
    quint64 length = 0;
    // Stays at the highest value instead of wrapping round to a small one; no digits at all give
    // 0.
    for (; at < rest.size() && rest[at] >= u'0' && rest[at] <= u'9'; ++at)
        length = length > (most - 9) / 10 ? most : length * 10 + (rest[at].unicode() - u'0');
    return length;
}

QString HeaderValue(const QString& headers, QLatin1StringView name) {
    for (const QStringView line : QStringView(headers).split(u'\n')) {
        // The size is checked first to keep the index in range.
        if (line.size() > name.size() && line[name.size()] == u':' &&
            line.startsWith(name, Qt::CaseInsensitive))
            return line.sliced(name.size() + 1).trimmed().toString();
    }
    return {};
}
