#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The process-wide cookie jar that every fetch sends from and stores into. It is kept in
// "cookies.txt" (Netscape cookie-file format, mode 0600) in the working folder.

// Loads the jar from "cookies.txt" in workFolder (ending with "/") and saves it there from
// now on, whenever it changes. Call once at start.
void LoadCookieJar(const QString& workFolder);

// Adds a cookie the login browser has seen. An invalid expiry makes a session cookie; a
// domain starting with "." also covers its subdomains. False when a field cannot be stored.
bool AddCookie(const QByteArray& name, const QByteArray& value, const QString& domain,
               const QString& path, const QDateTime& expiry, bool secure, bool httpOnly);
