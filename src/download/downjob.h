#pragma once

#include "model/jobevents.h"

#include <QString>

#include <vector>

struct AppState;
class JobWindow;
class PoolControl;

// What a download run takes from the front-end, once, when the user asks for it.
struct DownloadRequest {
    QString savePath;
    std::vector<int> selection; // album indexes in grid order
};

// "下载" on the window thread: stops the run under way, or starts DownJobFunc on a thread of
// its own.
void OnDownload(AppState& state, PoolControl& control, JobWindow& window,
                const DownloadRequest& request);

// The part of OnDownload before the thread starts: true when a new run should start now;
// otherwise it has asked the run under way to stop.
bool PrepareDownload(AppState& state, PoolControl& control);

// The run: checks and creates the save folder, then collects and downloads (or lists) the
// pictures of every selected album, one album after another.
DownloadTally DownJobFunc(AppState& state, PoolControl& control, JobWindow& window,
                          const DownloadRequest& request);
