#pragma once

#include "model/jobevents.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct AppState;
struct JobSettings;
class JobWindow;
class PoolControl;

// Every selected album of a run, in grid order. Albums are collected one after another in that
// order (their names, records and the skip of what an earlier run saved are decided there);
// their pictures download on the run's workers beside those of the albums before them, or one
// album at a time when the settings say so; and each album's after-steps run, in the same
// order, once its pictures have ended. Returns once nothing of the run is under way.
DownloadTally DownloadAlbums(AppState& state, PoolControl& control, JobWindow& window,
                             const JobSettings& settings, const std::vector<int>& selection);

// The run's own writes of downState never replace a stop the window has asked for.
void MarkRunning(std::atomic<uint8_t>& downState);
