#pragma once

#include <QJsonArray>
#include <QJsonValue>

// The service writes some arrays as JSON texts inside the JSON (picture lists, captions); an
// array as itself is taken too. A text that does not parse as an array holds nothing.
QJsonArray ArrayInText(const QJsonValue& value);

// A number the reply gives as a whole number (an identifier, a time in milliseconds), its
// fraction dropped; fallback for anything else, and for a number no 64-bit integer holds.
qint64 WholeNumber(const QJsonValue& value, qint64 fallback = 0);
