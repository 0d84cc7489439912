/*
 * Turns the events of a listing and of a download run into lines on stderr, and keeps counts and
 * failures for reading afterwards. Most events become a text for one of two status lines, and all
 * of these go through showStatus, which drops repeats. The mutex guards the remembered texts, the
 * message count, the named album and the failure lists; the run's progress is kept outside it. The
 * getters return copies taken under the lock.
 */
#include "cliwindow.h"

#include "frontend/statustexts.h"

#include <QTextStream>

#include <cstdio>

using Lock = std::lock_guard<std::mutex>;

void CliWindow::showStatus(StatusLine line, const QString& text) {
    {
        Lock lock(mutex_);
        QString& shown = shown_[int(line)];
        // An empty text is remembered too, though it prints nothing: after "A", "" and "A" again,
        // the second "A" is printed, while "A" twice in a row prints once.
        if (shown == text)
            return;
        shown = text;
    }
    if (!text.isEmpty())
        QTextStream(stderr) << text << Qt::endl;
}

void CliWindow::messageBox(const QString& text) {
    {
        Lock lock(mutex_);
        ++messageCount_;
    }
    QTextStream(stderr) << "skylark-cli: " << text << Qt::endl;
}

void CliWindow::signInNeeded(const SignInNeed& need) {
    messageBox(SignInText(need, FrontEnd::CommandLine));
}

void CliWindow::listStarted() {
    showStatus(StatusLine::Job, ListingText());
    showStatus(StatusLine::Detail, QString());
}

void CliWindow::listProgressed(const ListProgress& progress) {
    showStatus(StatusLine::Job, ListProgressText(progress));
    showStatus(StatusLine::Detail, SkippedPostsText(progress.skippedPosts));
}

void CliWindow::listEnded(const ListEnd& end) {
    {
        Lock lock(mutex_);
        // Assigned at each listing's end, so a post named by an earlier address does not carry
        // over.
        namedAlbum_ = end.postNamed ? std::optional<int>(end.namedAlbum) : std::nullopt;
    }
    showStatus(StatusLine::Job, ListedText(end));
    showStatus(StatusLine::Detail, ListEndDetailText(end, FrontEnd::CommandLine));
}

void CliWindow::runStarted(const RunStart& start) {
    progress_.runStarted(start);
}

void CliWindow::albumStarted(const AlbumStart& start) {
    progress_.albumStarted(start);
    showStatus(StatusLine::Job, progress_.albumsText());
}

void CliWindow::picturesFound(int, int count) {
    // While earlier albums download, their progress says more than the next album's count.
    if (progress_.picturesText().isEmpty())
        showStatus(StatusLine::Detail, PicturesFoundText(count));
}

void CliWindow::picturesStarted(int albumIndex, int count) {
    progress_.picturesStarted(albumIndex, count);
    showStatus(StatusLine::Detail, progress_.picturesStartedText());
}

void CliWindow::pictureFinished(const PictureEnd& end) {
    if (end.failure != FetchFailure::None) {
        // The lock must end before showStatus below, which takes the same non-recursive mutex and
        // would deadlock.
        Lock lock(mutex_);
        failedPictures_.push_back({end.albumIndex, end.url, {end.failure, end.status}});
    }
    progress_.pictureFinished(end);
    showStatus(StatusLine::Detail, progress_.picturesText());
}

void CliWindow::albumFinished(const AlbumEnd& end) {
    progress_.albumFinished(end);
    Lock lock(mutex_);
    // The two tests are independent: an album can enter both lists, or neither.
    if (!end.faults.isEmpty() || end.textCut)
        albumsWithLosses_.push_back(end);
    if (end.outcome() == JobOutcome::Failed)
        failedAlbums_.emplace_back(end.albumIndex, end.reason);
}

void CliWindow::runFinished(const RunEnd& end) {
    showStatus(StatusLine::Job, RunEndText(end));
    showStatus(StatusLine::Detail, QString());
}

void CliWindow::waiting(WaitReason why, int seconds) {
    showStatus(StatusLine::Detail, WaitText(why, seconds));
}

int CliWindow::messageCount() const {
    Lock lock(mutex_);
    return messageCount_;
}

std::optional<int> CliWindow::namedAlbum() const {
    Lock lock(mutex_);
    return namedAlbum_;
}

std::vector<std::pair<int, PageFailure>> CliWindow::failedAlbums() const {
    Lock lock(mutex_);
    return failedAlbums_;
}

std::vector<CliWindow::FailedPicture> CliWindow::failedPictures() const {
    Lock lock(mutex_);
    return failedPictures_;
}

std::vector<AlbumEnd> CliWindow::albumsWithLosses() const {
    Lock lock(mutex_);
    return albumsWithLosses_;
}
