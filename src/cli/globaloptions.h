#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The options every verb takes, before or after it.
struct GlobalOptions {
    QString cookieFile;                // --cookies FILE
    QString workFolder;                // --work-folder DIR
    std::optional<int> pageIntervalMs; // --page-interval SECONDS
    std::optional<int> apiIntervalMs;  // --api-interval SECONDS
    std::optional<int> listSource;     // --source auto|web|app
    std::optional<int> limitRateKBps;  // --limit-rate KBPS; 0: no limit
    bool noReadPause = false;          // --no-read-pause
    bool saveText = false;             // --save-text
    QString repliesFolder;             // --save-replies DIR
};

// Takes the global options out of args, wherever they stand; false with the reason in error
// when one is malformed.
bool TakeGlobalOptions(QStringList& args, GlobalOptions& options, QString& error);

// Loads the cookie jar of the work folder, then adds the cookies of --cookies FILE for this
// run; the lines of FILE that are no cookies are reported on stderr. False (reported) when
// FILE cannot be read.
bool LoadCookies(const QString& workFolder, const GlobalOptions& options);

// How the verbs end.
enum ExitCode : int {
    EXIT_DONE = 0,
    EXIT_FAILED = 1,  // nothing found, or albums or pictures that failed
    EXIT_USAGE = 2,   // a malformed command line or an unreadable --cookies file
    EXIT_SIGN_IN = 3, // the blog needs a signed-in visitor
};

// Tells the user how to sign in from the command line.
void PrintSignInHint();
