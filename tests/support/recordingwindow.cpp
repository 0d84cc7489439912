/*
 * Keeps a log of what the jobs report, so that a test can check afterwards which events came, in
 * what order and with what data. An event handler takes the lock, appends the event's name to one
 * shared list and, where the test may want the data, appends that to a list of its kind. The
 * readers take the same lock and hand out copies, so a test can walk a result while jobs go on
 * reporting. The lock is released between two reads, so two readers called in a row may show
 * different moments.
 */
#include "support/recordingwindow.h"

#include "frontend/statustexts.h"

using Lock = std::lock_guard<std::mutex>;

// The caller must already hold mutex_: a std::mutex is not recursive, so locking it again here
// from the same thread would be undefined behaviour, typically a deadlock.
void RecordingWindow::record(const char* event) {
    events_.append(QString::fromLatin1(event));
}

void RecordingWindow::messageBox(const QString& text) {
    Lock lock(mutex_);
    record("messageBox");
    messages_.append(text);
}

// The wording lands in the same list as the message boxes, so only the names in events_ tell the
// two apart.
void RecordingWindow::signInNeeded(const SignInNeed& need) {
    Lock lock(mutex_);
    record("signInNeeded");
    messages_.append(SignInText(need, FrontEnd::Window));
}

// Drops the rows but not the events, and counts the clearing: a list emptied and filled again can
// so be told from one that was never cleared.
void RecordingWindow::albumsCleared() {
    Lock lock(mutex_);
    record("albumsCleared");
    albums_.clear();
    ++gridResets_;
}

void RecordingWindow::listStarted() {
    Lock lock(mutex_);
    record("listStarted");
}

void RecordingWindow::albumFound(const AlbumRow& row) {
    Lock lock(mutex_);
    record("albumFound");
    albums_.append(row);
}

void RecordingWindow::listEnded(const ListEnd& end) {
    Lock lock(mutex_);
    record("listEnded");
    listEnds_.append(end);
}

void RecordingWindow::listProgressed(const ListProgress& progress) {
    Lock lock(mutex_);
    record("listProgressed");
    listProgress_.append(progress);
}

void RecordingWindow::runStarted(const RunStart& start) {
    Lock lock(mutex_);
    record("runStarted");
    runStarts_.append(start);
}

void RecordingWindow::albumStarted(const AlbumStart& start) {
    Lock lock(mutex_);
    record("albumStarted");
    albumStarts_.append(start);
}

void RecordingWindow::picturesCounted(int albumIndex, int count) {
    Lock lock(mutex_);
    record("picturesCounted");
    albumCounts_.append({albumIndex, count});
}

// The album index is dropped, so the counts of all albums stand in one list in the order they
// arrived.
void RecordingWindow::picturesFound(int, int count) {
    Lock lock(mutex_);
    record("picturesFound");
    picturesFound_.append(count);
}

void RecordingWindow::picturesStarted(int, int) {
    Lock lock(mutex_);
    record("picturesStarted");
}

void RecordingWindow::pictureFinished(const PictureEnd& end) {
    Lock lock(mutex_);
    record("pictureFinished");
    pictureEnds_.append(end);
}

void RecordingWindow::albumFinished(const AlbumEnd& end) {
    Lock lock(mutex_);
    record("albumFinished");
    albumEnds_.append(end);
}

void RecordingWindow::runFinished(const RunEnd& end) {
    Lock lock(mutex_);
    record("runFinished");
    runEnds_.append(end);
}

// Returns without sleeping; only the seconds are kept, not the reason.
void RecordingWindow::waiting(WaitReason, int seconds) {
    Lock lock(mutex_);
    record("waiting");
    waits_.append(seconds);
}

// The returned copy is made before the lock is released, as locals are destroyed after the return
// value is built. The same holds for the readers below.
QStringList RecordingWindow::events() const {
    Lock lock(mutex_);
    return events_;
}

QStringList RecordingWindow::messages() const {
    Lock lock(mutex_);
    return messages_;
}

QList<AlbumRow> RecordingWindow::shownAlbums() const {
    Lock lock(mutex_);
    return albums_;
}

int RecordingWindow::gridResets() const {
    Lock lock(mutex_);
    return gridResets_;
}

QList<ListEnd> RecordingWindow::listEnds() const {
    Lock lock(mutex_);
    return listEnds_;
}

QList<ListProgress> RecordingWindow::listProgress() const {
    Lock lock(mutex_);
    return listProgress_;
}

QList<RunStart> RecordingWindow::runStarts() const {
    Lock lock(mutex_);
    return runStarts_;
}

QList<AlbumStart> RecordingWindow::albumStarts() const {
    Lock lock(mutex_);
    return albumStarts_;
}

QList<int> RecordingWindow::picturesFoundCounts() const {
    Lock lock(mutex_);
    return picturesFound_;
}

QList<std::pair<int, int>> RecordingWindow::albumCounts() const {
    Lock lock(mutex_);
    return albumCounts_;
}

QList<PictureEnd> RecordingWindow::pictureEnds() const {
    Lock lock(mutex_);
    return pictureEnds_;
}

QList<AlbumEnd> RecordingWindow::albumEnds() const {
    Lock lock(mutex_);
    return albumEnds_;
}

QList<RunEnd> RecordingWindow::runEnds() const {
    Lock lock(mutex_);
    return runEnds_;
}

QList<int> RecordingWindow::waits() const {
    Lock lock(mutex_);
    return waits_;
}
