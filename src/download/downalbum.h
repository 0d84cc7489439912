#pragma once

#include "model/jobevents.h"

struct AppState;
struct JobSettings;
class JobWindow;
class PictureWorkers;
class PoolControl;
class PostPrefetch;

// What one album of a run came to.
struct AlbumResult {
    DownloadTally tally{};
    PageFailure failure = PageFailure::None; // why its post page was not read, or Stopped
};

// What the albums of one run share.
struct RunContext {
    PoolControl& control;
    JobWindow& window;
    const JobSettings& settings; // as the run started
    PostPrefetch& prefetch;
    PictureWorkers& workers;
};

// One album of a run: its post page is read, the site adapter collects its pictures into the
// job list, then they are listed for a download manager, or downloaded on the run's workers
// and followed by the after-steps. While the album leaves a worker free, the post page of
// nextAlbum (-1: none) is read meanwhile.
AlbumResult DownloadAlbum(AppState& state, RunContext& run, int albumIndex, int nextAlbum);
