#pragma once

#include <QByteArray>
#include <QString>

// What tells a page sent where a picture should be: servers answer a picture they will not
// serve with an error or sign-in page, often with status 200.

// How many first bytes of a body StartsAsHtml needs to judge it.
constexpr qsizetype BODY_SNIFF_BYTES = 256;

// Whether the reply's Content-Type names a page or plain text.
bool IsPageType(const QString& headers);

// Whether the body's first bytes (blanks and a byte-order mark aside) open an HTML document.
bool StartsAsHtml(const QByteArray& head);
