/*
 * Forwards each album's end to the wrapped window, then adds it to the tally of the source the
 * album belongs to and reports that source's progress. The mutex guards the tallies and the ended
 * counts; the album ranges are fixed at construction.
 */
#include "subscriptions/sourcetally.h"

#include <algorithm>

SourceTally::SourceTally(JobWindow& window, std::vector<int> firsts, int albums,
                         Progressed progressed)
    : window_(window)
    , firsts_(std::move(firsts))
    , albums_(albums)
    , progressed_(std::move(progressed))
    , tallies_(firsts_.size())
    , ended_(firsts_.size()) {}

// Needs firsts_ in ascending order. With firsts {0, 3, 3, 5}, album 4 gives source 2, as source 1
// is empty; an album before the first start gives -1.
int SourceTally::sourceOf(int album) const {
    const auto next = std::upper_bound(firsts_.begin(), firsts_.end(), album);
    return int(next - firsts_.begin()) - 1;
}

DownloadTally SourceTally::tally(int source) const {
    const std::lock_guard lock(mutex_);
    return tallies_[size_t(source)];
}

int SourceTally::albumsEnded(int source) const {
    const std::lock_guard lock(mutex_);
    return ended_[size_t(source)];
}

void SourceTally::albumFinished(const AlbumEnd& end) {
    window_.albumFinished(end);
    const int source = sourceOf(end.albumIndex);
    if (source < 0)
        return;
    int ended = 0;
    {
        const std::lock_guard lock(mutex_);
        DownloadTally& tally = tallies_[size_t(source)];
        tally.pictures += end.pictures;
        tally.failed += end.failed;
        tally.failedAlbums += end.outcome() == JobOutcome::Failed ? 1 : 0;
        tally.cutTexts += end.textCut ? 1 : 0;
        tally.signInNeeded |= end.reason == PageFailure::SignInNeeded;
        ended = ++ended_[size_t(source)];
    }
    // Outside the lock, so the callback may call tally or albumsEnded.
    const size_t next = size_t(source) + 1;
    const int albums = (next < firsts_.size() ? firsts_[next] : albums_) - firsts_[size_t(source)];
    progressed_(source, ended, albums);
}
