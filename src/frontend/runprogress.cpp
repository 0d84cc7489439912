/*
 * Folds a run's events into counts and turns these into progress texts and a share. Each change to
 * an album's counts passes through one helper that keeps the sums in step. A new run clears
 * everything, so its start must come before its other events.
 */
#include "frontend/runprogress.h"

#include "frontend/statustexts.h"

#include <algorithm>

void RunProgress::runStarted(const RunStart& start) {
    *this = {};
    albums_ = start.albums;
}

void RunProgress::count(Album& album, int done, int total) {
    // Only the difference goes in: 3 of 10 becoming 4 of 10 adds 1 and 0.
    picturesDone_ += done - album.done;
    picturesTotal_ += total - album.total;
    album = {done, total};
}

void RunProgress::albumStarted(const AlbumStart& start) {
    albums_ = start.albums;
    lastStarted_ = start.position;
    count(underWay_[start.albumIndex], 0, std::max(start.pictures, 0));
}

void RunProgress::picturesStarted(int albumIndex, int count) {
    Album& album = underWay_[albumIndex];
    this->count(album, album.done, count);
}

void RunProgress::pictureFinished(const PictureEnd& end) {
    count(underWay_[end.albumIndex], end.done, end.total);
}

void RunProgress::albumFinished(const AlbumEnd& end) {
    // The sums keep the finished album's pictures; only its own counts go.
    underWay_.erase(end.albumIndex);
    ++finished_;
}

QString RunProgress::albumsText() const {
    // Two finished and position 5 started last gives 3 to 5; the minimum keeps first from passing
    // last once all started albums have finished.
    return AlbumProgressText(std::min(finished_ + 1, lastStarted_), lastStarted_, albums_);
}

QString RunProgress::picturesText() const {
    return picturesTotal_ > 0 ? PicturesDoneText(picturesDone_, picturesTotal_) : QString();
}

QString RunProgress::picturesStartedText() const {
    return picturesDone_ > 0 ? picturesText() : PicturesStartedText();
}

double RunProgress::share() const {
    if (albums_ <= 0)
        return 0;
    double done = finished_;
    for (const auto& [index, album] : underWay_) {
        // An album without a known total adds nothing until it finishes, which also avoids
        // dividing by zero.
        if (album.total > 0)
            done += double(album.done) / album.total;
    }
    return std::min(done / albums_, 1.0);
}
