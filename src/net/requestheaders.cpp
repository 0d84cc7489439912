/*
 * Turns the caller's header text into libcurl's list, first rewriting lines that end in a colon,
 * then appending bare names that switch off curl's own headers where the caller gave none.
 */
#include "net/requestheaders.h"

#include <QByteArray>
#include <QList>

namespace {

bool Names(const QByteArray& line, const QByteArray& name) {
    // The colon must follow the name directly, so "Expect" does not match "Expect-CT:".
    return line.size() > name.size() && line[name.size()] == ':' &&
           line.first(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

bool AnyNames(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        if (Names(line, name))
            return true;
    }
    return false;
}

} // namespace

curl_slist* RequestHeaderList(const QString& headers, bool hasBody, bool decodesBody) {
    QList<QByteArray> lines;
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QByteArray bytes = line.toUtf8();
        // curl reads "Name:" as "remove that header"; "Name;" sends it with an empty value.
        if (bytes.trimmed().endsWith(':'))
            bytes = bytes.trimmed().chopped(1) + ';';
        lines += bytes;
    }
    if (hasBody && !AnyNames(lines, "Expect"))
        lines += "Expect:";
    if (hasBody && !AnyNames(lines, "Content-Type"))
        lines += "Content-Type:";
    if (decodesBody && !AnyNames(lines, "Accept-Encoding"))
        lines += "Accept-Encoding:";
    curl_slist* list = nullptr;
    // curl_slist_append copies each string, so lines may go afterwards; the caller frees the list
    // with curl_slist_free_all, and gets null when there are no lines.
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    return list;
}
