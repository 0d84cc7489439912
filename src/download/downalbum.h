#pragma once

#include "download/downjob.h"

struct AppState;
struct ST_DOWNPARAM;
class JobWindow;
class PoolControl;

// One album of a run: the site adapter collects its pictures into the job list, then they are
// listed for a download manager, or downloaded by a pool and followed by the after-steps.
DownloadTally DownloadAlbum(AppState& state, PoolControl& control, JobWindow& window,
                            int albumIndex, const ST_DOWNPARAM& params);
