#pragma once

#include "net/urlrequest.h"
#include "net/urlresponse.h"

// Up to request.retries attempts, each followed by the pause when it failed or was not
// accepted. True when an attempt was accepted; with a target path the file then holds the body.
bool FetchUrl(const ST_URLREQUEST& request, CUrlResponse& response, unsigned fetchOptions);
