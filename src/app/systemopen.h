#pragma once

#include <QString>

class QWidget;

// Opens a local file or folder with the system's own handler. When the path does not exist or
// the system cannot open it, tells the user in a message box and returns false.
bool OpenLocalPath(QWidget* parent, const QString& path);
