#pragma once

#include <QString>

// The folder the program keeps its own files in (settings, cookies, the login browser's
// profile, thumbnails), ending with "/", and why the usual one could not be used.
struct WorkFolder {
    QString path;
    QString problem; // empty when the usual folder is used
};

// Whether this build keeps its files in the user's configuration folder (a build for
// installing) rather than in the folder it is started from (a build in the source tree).
bool UsesUserConfigFolder();

// This build's folder: the folder the program is started from, or, in a build for installing,
// UserWorkFolder().
WorkFolder CurrentWorkFolder();

// The user's configuration folder made ready (PrepareWorkFolder). When it cannot be used, a
// private temporary folder that lasts as long as the process, and a problem that says so.
WorkFolder UserWorkFolder();

// $XDG_CONFIG_HOME/skylark/, or ~/.config/skylark/ when that is unset or not an absolute path.
QString UserConfigFolder();

// Creates the folder, and the missing folders above it, with mode 0700 and checks that files
// can be written in it. Empty when it can be used, else why not, naming the folder.
QString PrepareWorkFolder(const QString& folder);

// The folder the program was started from, ending with "/".
QString StartFolder();
