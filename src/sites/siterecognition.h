#pragma once

#include <QString>
#include <QStringList>

// The names the site selector shows, one per site index from 0.
QStringList SiteNames();

// Whether the text names a web address: "http://" or "https://", exactly in lower case.
bool HasWebScheme(const QString& text);

// An address typed without a scheme ("someone.lofter.com/...") with "https://" put before it,
// when its first part names a host; any other text as it is.
QString WithWebScheme(const QString& text);

struct SiteGuess {
    int siteIndex;    // the selector item to select
    int subKindIndex; // the sub-kind item to select, or -1 to leave it
};

// Recognises the site from a typed address. Returns nothing to do (siteIndex -1) when the
// text is not a web address; otherwise the selector keeps currentSite when no domain matches.
SiteGuess RecognizeSite(const QString& address, int currentSite);
