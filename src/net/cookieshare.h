#pragma once

#include <curl/curl.h>

// The engine's side of the cookie jar: the share handle every transfer attaches, and the
// save after a transfer whose replies set cookies. The first call also initialises libcurl.
CURLSH* CookieShare();
void SaveCookieJarIfChanged();
