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
    started_[start.albumIndex] = {0, std::max(start.pictures, 0)};
}

void RunProgress::picturesStarted(int albumIndex, int count) {
    started_[albumIndex].total = count;
}

void RunProgress::pictureFinished(const PictureEnd& end) {
    Album& album = started_[end.albumIndex];
    album.done = end.done;
    album.total = end.total;
}

void RunProgress::albumFinished(const AlbumEnd& end) {
    started_[end.albumIndex].finished = true;
    ++finished_;
}

QString RunProgress::albumsText() const {
    return AlbumProgressText(std::min(finished_ + 1, lastStarted_), lastStarted_, albums_);
}

QString RunProgress::picturesText() const {
    int done = 0;
    int total = 0;
    for (const auto& [index, album] : started_) {
        done += album.done;
        total += album.total;
    }
    return total > 0 ? PicturesDoneText(done, total) : QString();
}

QString RunProgress::picturesStartedText() const {
    const bool anyEnded = std::any_of(started_.begin(), started_.end(),
                                      [](const auto& album) { return album.second.done > 0; });
    return anyEnded ? picturesText() : PicturesStartedText();
}

double RunProgress::share() const {
    if (albums_ <= 0)
        return 0;
    double done = finished_;
    for (const auto& [index, album] : started_) {
        if (!album.finished && album.total > 0)
            done += double(album.done) / album.total;
    }
    return std::min(done / albums_, 1.0);
}
