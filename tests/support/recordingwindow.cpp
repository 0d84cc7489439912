#include "recordingwindow.h"

using Lock = std::lock_guard<std::mutex>;

QString RecordingWindow::controlText(int id) {
    return text(id);
}

bool RecordingWindow::isControlVisible(int id) {
    Lock lock(mutex_);
    return !hidden_.contains(id);
}

int RecordingWindow::comboIndex(int id) {
    Lock lock(mutex_);
    return comboIndexes_.value(id, 0);
}

void RecordingWindow::setControlText(int id, const QString& text) {
    Lock lock(mutex_);
    texts_[id] = text;
    textHistory_[id].append(text);
}

void RecordingWindow::enableControl(int id, bool enable) {
    Lock lock(mutex_);
    if (enable)
        disabled_.remove(id);
    else
        disabled_.insert(id);
}

void RecordingWindow::showControl(int id, bool show) {
    setVisible(id, show);
}

void RecordingWindow::setChecked(int id, bool checked) {
    Lock lock(mutex_);
    checked_[id] = checked;
}

void RecordingWindow::messageBox(const QString& text) {
    Lock lock(mutex_);
    messages_.append(text);
}

void RecordingWindow::resetGrid() {
    Lock lock(mutex_);
    albums_.clear();
    ++gridResets_;
}

void RecordingWindow::showAlbum(const AlbumRow& row) {
    Lock lock(mutex_);
    albums_.append(row);
}

void RecordingWindow::fitGridRows() {}

std::vector<int> RecordingWindow::selectedAlbums() {
    Lock lock(mutex_);
    return selection_;
}

void RecordingWindow::addHistory(int comboId, const QString& text) {
    Lock lock(mutex_);
    histories_[comboId].append(text);
}

void RecordingWindow::openFolder(const QString& path) {
    Lock lock(mutex_);
    openedFolders_.append(path);
}

void RecordingWindow::setText(int id, const QString& text) {
    Lock lock(mutex_);
    texts_[id] = text;
}

void RecordingWindow::setVisible(int id, bool visible) {
    Lock lock(mutex_);
    if (visible)
        hidden_.remove(id);
    else
        hidden_.insert(id);
}

void RecordingWindow::setComboIndex(int id, int index) {
    Lock lock(mutex_);
    comboIndexes_[id] = index;
}

void RecordingWindow::setSelection(std::vector<int> albums) {
    Lock lock(mutex_);
    selection_ = std::move(albums);
}

QString RecordingWindow::text(int id) const {
    Lock lock(mutex_);
    return texts_.value(id);
}

bool RecordingWindow::isEnabled(int id) const {
    Lock lock(mutex_);
    return !disabled_.contains(id);
}

QStringList RecordingWindow::messages() const {
    Lock lock(mutex_);
    return messages_;
}

QList<AlbumRow> RecordingWindow::shownAlbums() const {
    Lock lock(mutex_);
    return albums_;
}

QStringList RecordingWindow::textHistory(int id) const {
    Lock lock(mutex_);
    return textHistory_.value(id);
}

QStringList RecordingWindow::history(int comboId) const {
    Lock lock(mutex_);
    return histories_.value(comboId);
}

QStringList RecordingWindow::openedFolders() const {
    Lock lock(mutex_);
    return openedFolders_;
}

int RecordingWindow::gridResets() const {
    Lock lock(mutex_);
    return gridResets_;
}

bool RecordingWindow::isChecked(int id) const {
    Lock lock(mutex_);
    return checked_.value(id, false);
}

void RecordingWindow::rateLimitWait(int seconds) {
    Lock lock(mutex_);
    rateLimitWaits_.append(seconds);
}

void RecordingWindow::albumFailed(int albumIndex, PageFailure why) {
    Lock lock(mutex_);
    failedAlbums_.append({albumIndex, why});
}

QList<int> RecordingWindow::rateLimitWaits() const {
    Lock lock(mutex_);
    return rateLimitWaits_;
}

QList<std::pair<int, PageFailure>> RecordingWindow::failedAlbums() const {
    Lock lock(mutex_);
    return failedAlbums_;
}

void RecordingWindow::pictureFailed(int, const QString& url, FetchFailure why) {
    Lock lock(mutex_);
    failedPictures_.append({url, why});
}

QList<std::pair<QString, FetchFailure>> RecordingWindow::failedPictures() const {
    Lock lock(mutex_);
    return failedPictures_;
}
