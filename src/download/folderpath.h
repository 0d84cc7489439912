#pragma once

#include <QString>

class JobWindow;

// Trims the folder path, ends it with "/" and creates every level that is missing. A level
// that cannot be made a folder (no permission, a file in the way) is shown in a message box,
// and the result is false.
bool EnsureFolderPath(QString& path, JobWindow& window);
