#pragma once

#include "cliwindow.h"
#include "model/appstate.h"

// What the program sets up at start, for a command of the command line: the settings and the
// cookies of the working folder, and a window that is ready for jobs.
struct CliSession {
    CliSession();

    // Lists the blog as "获取相册" does; true when at least one album was found.
    bool listBlog(const QString& address);

    AppState state;
    CliWindow window;
};
