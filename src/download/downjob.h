#pragma once

#include <cstdint>

struct AppState;
class JobWindow;
class PoolControl;

// What a download run did: the pictures its albums yielded (downloaded or listed), how many
// of them are not on disk or in their list, and the albums whose post page was not read.
struct DownloadTally {
    uint32_t pictures = 0;
    uint32_t failed = 0;
    uint32_t failedAlbums = 0;
    bool signInNeeded = false; // the run ended because the service wants a signed-in visitor

    DownloadTally& operator+=(const DownloadTally& other) {
        pictures += other.pictures;
        failed += other.failed;
        failedAlbums += other.failedAlbums;
        signInNeeded |= other.signInNeeded;
        return *this;
    }
};

// "下载" on the window thread: stops the run under way, or starts DownJobFunc on a thread of
// its own.
void OnDownload(AppState& state, PoolControl& control, JobWindow& window);

// The part of OnDownload before the thread starts: true when a new run should start now;
// otherwise it has asked the run under way to stop.
bool PrepareDownload(AppState& state, PoolControl& control);

// The run: checks and creates the save folder, then collects and downloads (or lists) the
// pictures of every selected album, one album after another.
DownloadTally DownJobFunc(AppState& state, PoolControl& control, JobWindow& window);

void BeginDownloadUi(AppState& state, JobWindow& window);
// The run's failed albums and pictures are shown in the closing label.
void EndDownloadUi(JobWindow& window, const DownloadTally& tally);
