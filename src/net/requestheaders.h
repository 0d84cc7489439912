#pragma once

#include <QString>

#include <curl/curl.h>

// The caller's CR LF separated header lines as a libcurl list, sent as given. With a request
// body, curl's own "Expect:" and default "Content-Type:" are suppressed unless the caller
// gave them, so that nothing is added besides Host, Accept and Content-Length; so is curl's
// "Accept-Encoding:" when the transfer decodes a compressed body.
curl_slist* RequestHeaderList(const QString& headers, bool hasBody, bool decodesBody);
