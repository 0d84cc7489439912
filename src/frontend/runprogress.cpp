#include "frontend/runprogress.h"

#include "frontend/statustexts.h"

#include <algorithm>

void RunProgress::runStarted(const RunStart& start) {
    *this = {};
    albums_ = start.albums;
}

void RunProgress::albumStarted(const AlbumStart& start) {
    albums_ = start.albums;
    lastStarted_ = start.position;
    running_[start.albumIndex] = {0, std::max(start.pictures, 0)};
}

void RunProgress::picturesStarted(int albumIndex, int count) {
    running_[albumIndex].total = count;
}

void RunProgress::pictureFinished(const PictureEnd& end) {
    running_[end.albumIndex] = {end.done, end.total};
}

void RunProgress::albumFinished(const AlbumEnd& end) {
    running_.erase(end.albumIndex);
    ++finished_;
}

QString RunProgress::albumsText() const {
    return AlbumProgressText(std::min(finished_ + 1, lastStarted_), lastStarted_, albums_);
}

QString RunProgress::picturesText() const {
    int done = 0;
    int total = 0;
    for (const auto& [index, album] : running_) {
        done += album.done;
        total += album.total;
    }
    return total > 0 ? PicturesDoneText(done, total) : QString();
}

QString RunProgress::picturesStartedText() const {
    return running_.size() == 1 ? PicturesStartedText() : picturesText();
}

double RunProgress::share() const {
    if (albums_ <= 0)
        return 0;
    double done = finished_;
    for (const auto& [index, album] : running_)
        done += album.total > 0 ? double(album.done) / album.total : 0;
    return std::min(done / albums_, 1.0);
}
