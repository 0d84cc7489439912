/*
 * Tells a page from a picture by two independent signs, the declared type and the body's opening
 * bytes.
 */
#include "net/picturebody.h"

#include "net/replyheaders.h"

bool IsPageType(const QString& headers) {
    const QString type = HeaderValue(headers, QLatin1StringView("Content-Type")).toLower();
    return type.startsWith(QLatin1String("text/html")) ||
           type.startsWith(QLatin1String("text/plain"));
}

bool StartsAsHtml(const QByteArray& head) {
    QByteArray start = head.trimmed();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3).trimmed();
    // Sixteen bytes cover the longest opening compared, "<!doctype html" with 14, and spare
    // lowercasing the rest.
    start = start.left(16).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html") ||
           start.startsWith("<head") || start.startsWith("<body") || start.startsWith("<!--");
}
