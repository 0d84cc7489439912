#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The process-wide cookie jar that every fetch sends from and stores into. It is kept in
// "cookies.txt" (Netscape cookie-file format, mode 0600) in the working folder.

// Loads the jar from "cookies.txt" in workFolder (ending with "/") and saves it there from
// now on, whenever it changes. Call once at start. A file with lines that are no cookies (not
// one the program wrote) is first copied to "cookies.txt.bak", so that the next save loses
// nothing of it: the text to tell the user then names the lines; otherwise it is empty.
[[nodiscard]] QString LoadCookieJar(const QString& workFolder);

// Adds a cookie the login browser has seen. An invalid expiry makes a session cookie; a
// domain starting with "." also covers its subdomains. False when a field cannot be stored.
bool AddCookie(const QByteArray& name, const QByteArray& value, const QString& domain,
               const QString& path, const QDateTime& expiry, bool secure, bool httpOnly);

// Reads a Netscape-format cookie file (as browsers' export add-ons write it) into the jar, for
// this process only: from now on the jar is no longer saved, so neither that file nor
// "cookies.txt" changes. Each line that is not a cookie is reported in problems as
// "line N: why" and skipped. False when the file cannot be read.
bool ImportCookieFile(const QString& path, QStringList& problems);

// The names of the jar's cookies that a request to host carries (paths aside).
QStringList CookieNamesFor(const QString& host);
// The value of the cookie of that name a request to host carries; empty when it carries none.
QByteArray CookieValueFor(const QString& host, const QByteArray& name);
