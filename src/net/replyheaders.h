#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Readings of one raw reply header block (status line, header lines, blank line).

// The status code of the status line, or 0 when there is none.
int StatusCode(const QByteArray& block);

// Whether libcurl follows this reply: a 3xx status with a non-empty "Location:" line.
bool IsRedirect(const QByteArray& block);

// The number after the first "Content-Length:" anywhere in the text (case-sensitive; leading
// blanks skipped, read up to the first non-digit), or nothing when the text does not hold it.
std::optional<quint64> DeclaredLength(const QString& headers);

// The value of the first header line called name (any case), trimmed; empty when none.
QString HeaderValue(const QString& headers, QLatin1StringView name);
