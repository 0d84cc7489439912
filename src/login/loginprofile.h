#pragma once

#include <QString>

class QObject;
class QWebEngineProfile;

// A profile for the login browser that keeps its cookies and site data in workFolder (ending
// with "/") + "webprofile/", so a login in the browser outlasts the program.
QWebEngineProfile* NewLoginProfile(const QString& workFolder, QObject* parent);
