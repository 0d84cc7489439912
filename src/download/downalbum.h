#pragma once

#include "model/jobevents.h"

#include <memory>

struct AppState;
struct JobSettings;
class JobWindow;
class PicPool;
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
};

// Whether the window has stopped the run.
bool RunStopped(const AppState& state, const PoolControl& control);

// Reads the album's post page (or takes the pictures the listing gave) and has the site
// adapter collect its pictures into the run's job list; the page's failure when it could not
// be read.
PageFailure CollectPictures(AppState& state, RunContext& run, int albumIndex);

// The collected pictures listed for a download manager instead of downloaded.
DownloadTally ListPictures(const AppState& state, int albumIndex);

// The after-steps of an album whose pictures have ended: its failed list, its record, and the
// format and order fixes. An album cut off by a stop before all its pictures ended keeps an
// earlier run's failed list and record. files, when given, gets the file of each of its pictures
// as the fixes left it, in the post's order, empty where none was saved.
DownloadTally FinishAlbum(const PicPool& pool, const JobSettings& settings,
                          QStringList* files = nullptr);
