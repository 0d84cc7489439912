#include "net/bodymarkers.h"

#include <algorithm>

namespace {

// A marker may straddle the boundary between searched and new bytes.
qsizetype SearchStart(qsizetype newDataAt, const QByteArray& marker) {
    return std::max<qsizetype>(0, newDataAt - marker.size() + 1);
}

} // namespace

bool TrimByMarkers(QByteArray& body, const QByteArray& skipTo, const QByteArray& stopAt,
                   qsizetype newDataAt) {
    if (!skipTo.isEmpty()) {
        for (qsizetype at; (at = body.indexOf(skipTo, SearchStart(newDataAt, skipTo))) >= 0;) {
            body.remove(0, at + skipTo.size());
            newDataAt = 0; // what follows an occurrence has never been searched
        }
    }
    if (stopAt.isEmpty())
        return false;
    const qsizetype at = body.indexOf(stopAt, SearchStart(newDataAt, stopAt));
    if (at < 0)
        return false;
    body.truncate(at);
    return true;
}
