#pragma once

#include <QByteArray>

// Trims a body by the skip-to and stop-at markers: drops everything up to and including each
// occurrence of skipTo, then cuts at the first occurrence of stopAt. newDataAt is where the
// bytes not yet searched begin, so a body growing read by read is not searched again from its
// start. Returns true when stopAt was found.
bool TrimByMarkers(QByteArray& body, const QByteArray& skipTo, const QByteArray& stopAt,
                   qsizetype newDataAt = 0);
