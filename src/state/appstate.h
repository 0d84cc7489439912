#pragma once

#include "model/listedblog.h"
#include "model/runstate.h"
#include "settings/extsettings.h"
#include "settings/jobsettings.h"
#include "settings/moresettings.h"
#include "settings/softdata.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

enum ListState : uint8_t { LIST_IDLE = 0, LIST_RUNNING = 1, LIST_STOP = 2 };
enum ModeSwitchState : uint8_t {
    MODESWITCH_IDLE = 0,
    MODESWITCH_RUNNING = 1,
    MODESWITCH_ABANDON = 2
};

// What the main window owns and the jobs share. The window (or the CLI) owns the one instance.
struct AppState {
    ST_SOFTDATA softData{};
    ST_EXTSETTINGS extSettings{};
    ST_MORESETTINGS moreSettings{}; // under settingsMutex, like softData
    QString workFolder;             // ends with "/"

    ListedBlog listed; // the list job's, then handed over
    RunState run;      // the download run's

    std::atomic<bool> ready{false};
    std::atomic<uint8_t> listState{LIST_IDLE};
    std::atomic<uint8_t> modeSwitchState{MODESWITCH_IDLE};

    // The window changes the settings while jobs read them; after start-up every access to
    // softData goes through the members below or holds this lock.
    mutable std::mutex settingsMutex;

    // The settings as they are now, for a job that starts.
    JobSettings jobSettings() const;
};

// Gives a state of a job of its own (an update beside the window's jobs) the settings and the
// work folder of the window's, and readies it. Window thread.
void CopySettings(const AppState& from, AppState& to);

// Puts the text at the head of a recent list and saves the settings; false when the list
// already holds it (AddRecent's rules).
bool RememberRecent(AppState& state, const QString& text, int list);
