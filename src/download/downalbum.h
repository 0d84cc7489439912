#pragma once

#include "model/jobevents.h"

struct AppState;
struct ST_DOWNPARAM;
class JobWindow;
class PoolControl;
class PostPrefetch;

// What one album of a run came to.
struct AlbumResult {
    DownloadTally tally{};
    PageFailure failure = PageFailure::None; // why its post page was not read, or Stopped
};

// One album of a run: its post page is read, the site adapter collects its pictures into the
// job list, then they are listed for a download manager, or downloaded by a pool and followed
// by the after-steps. While a pool leaves a thread free, the post page of nextAlbum (-1: none)
// is read meanwhile.
AlbumResult DownloadAlbum(AppState& state, PoolControl& control, JobWindow& window,
                          const ST_DOWNPARAM& params, PostPrefetch& prefetch, int albumIndex,
                          int nextAlbum);
