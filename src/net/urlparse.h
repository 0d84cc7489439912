#pragma once

#include <QByteArray>
#include <QString>

// The address as the HTTP layer takes it: before any "?" or "#", each "\" becomes "/" and a
// "\" directly after a "/" is dropped (the list job appends "\" to blog addresses); bytes
// that cannot travel in a request line are percent-encoded. Only http and https addresses
// with a host parse; anything else gives an empty result.
QByteArray ParseUrl(const QString& address);
