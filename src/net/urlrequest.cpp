/*
 * Sets one time-out for both connecting and reading, and cuts post data where a C string would
 * end.
 */
#include "net/urlrequest.h"

ST_URLREQUEST::ST_URLREQUEST(const QString& address, const QString& targetPath, uint32_t timeoutMs)
    : url(address)
    , savePath(targetPath)
    , readTimeoutMs(timeoutMs)
    , connectTimeoutMs(timeoutMs) {}

void ST_URLREQUEST::SetPostData(const QByteArray& data) {
    const qsizetype nul = data.indexOf('\0');
    postData = nul < 0 ? data : data.left(nul);
}
