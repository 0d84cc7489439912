#pragma once

#include "cliwindow.h"
#include "globaloptions.h"
#include "state/appstate.h"

// What the program sets up at start, for a command of the command line: the settings and the
// cookies of the working folder, and a window that is ready for jobs.
struct CliSession {
    CliSession();

    // Applies the global options: the settings of this run (useSettings) and the cookies of
    // --cookies. False (told on stderr) when the cookie file cannot be read.
    bool start(const GlobalOptions& options);

    // The settings the global options give this run instead of those of the files.
    void useSettings(const GlobalOptions& options);

    // Lists the blog as "获取相册" does; why the service's pages ended it early, if they did.
    PageFailure listBlog(const QString& address);

    AppState state;
    CliWindow window;
};
