#pragma once

#include <QString>
#include <QStringList>

class JobWindow;

// Trims the folder path, ends it with "/" and creates every level that is missing. A level
// that cannot be made a folder (no permission, a file in the way) is shown in a message box,
// and the result is false.
bool EnsureFolderPath(QString& path, JobWindow& window);

// Makes the folder, and the folders above it, when they are missing, and adds to made each one
// it made, the outermost first.
void MakeRunFolder(const QString& folder, QStringList& made);

// Removes the folders of made that are empty, the last made first, so that a run that stopped or
// failed leaves no empty folder of its own behind. A folder that holds anything stays.
void RemoveEmptyFolders(const QStringList& made);
