#pragma once

#include "cliwindow.h"
#include "globaloptions.h"
#include "sites/source.h"
#include "state/appstate.h"

// What the program sets up at start, for a command of the command line: the settings and the
// cookies of the working folder, and a window that is ready for jobs.
struct CliSession {
    // Opens the work folder (--work-folder or the build's own), loads its settings and applies
    // the global options to them (useSettings). False (told on stderr) when --work-folder cannot
    // be used.
    bool open(const GlobalOptions& options);

    // open, then the cookies of the work folder and of --cookies, and --save-replies. False (told
    // on stderr) when any cannot be used.
    bool start(const GlobalOptions& options);

    // Lists the address as "获取相册" does, or with likes the posts the blog liked as "获取喜欢"
    // does; why the service's pages ended it early, if they did.
    PageFailure listBlog(const QString& address, bool likes = false, const DateWindow& window = {});
    // Lists the source, an update's from where it stopped last time, and remembers its address
    // among the recent ones when it found albums.
    PageFailure list(const Source& source, const SeenMark& since = {},
                     const DateWindow& window = {});

    AppState state;
    CliWindow window;

  private:
    // The settings the global options give this run instead of those of the files.
    void useSettings(const GlobalOptions& options);
    // --save-replies DIR: the folder made, every reply of the run is kept there.
    bool keepReplies(const GlobalOptions& options);
};
