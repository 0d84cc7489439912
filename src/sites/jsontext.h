#pragma once

#include <QJsonArray>
#include <QJsonValue>

// The service writes some arrays as JSON texts inside the JSON (picture lists, captions); an
// array as itself is taken too. A text that does not parse as an array holds nothing.
QJsonArray ArrayInText(const QJsonValue& value);
