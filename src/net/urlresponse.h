#pragma once

#include "net/urlrequest.h"

#include <QByteArray>
#include <QString>

// The reply to one request. The caller owns it and passes the same object to every attempt.
class CUrlResponse {
  public:
    // One attempt; only FetchUrl calls it.
    bool Send(const ST_URLREQUEST& request, unsigned fetchOptions);
    // The body as wide text, by the TEXT_ options of bodydecoding.h.
    QString GetText(unsigned textOptions) const;

    QString headers;         // raw header block of the final reply, lines ended by CR LF
    int status = 0;          // status code of the final reply; 0 when none arrived
    QByteArray body;         // as received (still compressed when the server compressed it)
    QByteArray skipToMarker; // copies of the request's markers, for GetText
    QByteArray stopAtMarker;
    bool compressed = false; // the header block holds "gzip"
};
