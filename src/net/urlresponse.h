#pragma once

#include "model/fetchfailure.h"
#include "net/urlrequest.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The reply to one request. The caller owns it and passes the same object to every attempt.
class CUrlResponse {
  public:
    // One attempt; only FetchUrl calls it.
    bool Send(const ST_URLREQUEST& request, unsigned fetchOptions);
    // The body as wide text, by the TEXT_ options of bodydecoding.h.
    QString GetText(unsigned textOptions) const;
    // The same for a body that must stay within limit bytes once inflated; none when it does
    // not (nothing beyond the limit is ever held).
    std::optional<QString> GetText(unsigned textOptions, qsizetype limit) const;

    QString headers;      // raw header block of the final reply, lines ended by CR LF
    int status = 0;       // status code of the final reply; 0 when none arrived
    QByteArray body;      // as received (still compressed when the server compressed it);
                          // empty when it went to the request's target file
    quint64 received = 0; // bytes of a body bound for the target file that arrived
    FetchFailure failure = FetchFailure::None; // why the last attempt failed
    QByteArray skipToMarker;                   // copies of the request's markers, for GetText
    QByteArray stopAtMarker;
    bool compressed = false; // the header block holds "gzip"
};
