#pragma once

#include "model/jobevents.h"

#include <QString>

// What the user is told when the service turns a job away.

// The blog at url needs a signed-in visitor. When the cookie jar holds a login cookie of the
// service for it, the sign-in has expired; otherwise the user has not signed in.
SignInNeed SignInNeedFor(const QString& url);

// The service kept refusing pages asked for so often, even after waiting.
QString RateLimitedMessage();

// The archive interface answered a call with its error: the list may lack posts.
QString ArchiveErrorMessage();
