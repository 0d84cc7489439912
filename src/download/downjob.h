#pragma once

#include "model/jobevents.h"
#include "settings/jobsettings.h"

#include <QString>

#include <vector>

struct AppState;
class JobThread;
class JobWindow;
class PoolControl;

// What a download run takes from the front-end, once, when the user asks for it.
struct DownloadRequest {
    QString savePath;
    std::vector<int> selection{}; // album indexes in grid order
    JobSettings settings{};
    bool rememberSavePath = true; // among the recent save paths, as a path the user chose
};

// "下载" on the window thread: stops the run under way, or starts DownJobFunc on the job's
// thread. A stop asked through the thread's stop token stops the run as the button does.
void OnDownload(AppState& state, PoolControl& control, JobWindow& window, JobThread& thread,
                const DownloadRequest& request);

// The part of OnDownload before the thread starts: true when a new run should start now;
// otherwise it has asked the run under way to stop.
bool PrepareDownload(AppState& state, PoolControl& control);

// Asks the run under way, if any, to stop: no further album or picture starts, and the
// transfers under way are cut off. The run ends once they have.
void StopDownload(AppState& state, PoolControl& control);

// The run: checks and creates the save folder, then collects and downloads (or lists) the
// pictures of every selected album, one album after another, on a fixed set of workers of
// the thread-count setting. It returns when nothing of it runs any more.
DownloadTally DownJobFunc(AppState& state, PoolControl& control, JobWindow& window,
                          const DownloadRequest& request);
