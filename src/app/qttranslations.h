#pragma once

#include <QString>

class QCoreApplication;

// Has Qt's own dialogs and buttons speak Simplified Chinese, as the rest of the program does:
// loads Qt's translation files for zh_CN from folder (the system's Qt translations by default).
// False, and Qt's English kept, when the files are not there.
bool LoadQtTranslations(QCoreApplication& app, const QString& folder = {});
