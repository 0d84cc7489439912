#pragma once

#include "model/jobevents.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <vector>

struct AppState;
struct JobSettings;
class JobWindow;
class PoolControl;

// Picture files by album index.
using AlbumFiles = QHash<int, QStringList>;

// Every selected album of a run, in grid order. Albums are collected one after another in that
// order (their names, records and the skip of what an earlier run saved are decided there);
// their pictures download on the run's workers beside those of the albums before them, or one
// album at a time when the settings say so; and each album's after-steps run, in the same
// order, once its pictures have ended. Returns once nothing of the run is under way.
// albumFiles, when given, gets each ended album's picture files in the post's order (empty where
// none was saved), those already on disk included when state.run.nameKeptPictures.
DownloadTally DownloadAlbums(AppState& state, PoolControl& control, JobWindow& window,
                             const JobSettings& settings, const std::vector<int>& selection,
                             AlbumFiles* albumFiles = nullptr);

// The run's own writes of downState never replace a stop the window has asked for.
void MarkRunning(std::atomic<uint8_t>& downState);
