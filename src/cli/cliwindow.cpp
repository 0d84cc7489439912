#include "cliwindow.h"

#include "model/controlids.h"
#include "sites/servicemessages.h"

#include <QTextStream>

#include <cstdio>

using Lock = std::lock_guard<std::mutex>;

QString CliWindow::controlText(int id) {
    Lock lock(mutex_);
    return texts_.value(id);
}

// The sub-kind box belongs to other sites; the command line never shows it.
bool CliWindow::isControlVisible(int id) {
    return id != IDC_SUBKIND;
}

int CliWindow::comboIndex(int) {
    return 0;
}

void CliWindow::setControlText(int id, const QString& text) {
    {
        Lock lock(mutex_);
        if (texts_.value(id) == text)
            return;
        texts_[id] = text;
    }
    if (id == IDC_STATE1 || id == IDC_STATE2)
        reportStatus(id, text);
}

void CliWindow::reportStatus(int, const QString& text) {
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

std::vector<int> CliWindow::selectedAlbums() {
    Lock lock(mutex_);
    return selection_;
}

void CliWindow::setText(int id, const QString& text) {
    Lock lock(mutex_);
    texts_[id] = text;
}

void CliWindow::setSelection(std::vector<int> albums) {
    Lock lock(mutex_);
    selection_ = std::move(albums);
}

int CliWindow::messageCount() const {
    Lock lock(mutex_);
    return messageCount_;
}

void CliWindow::rateLimitWait(int seconds) {
    reportStatus(IDC_STATE2, RateLimitWaitText(seconds));
}

void CliWindow::albumFailed(int albumIndex, PageFailure why) {
    Lock lock(mutex_);
    failedAlbums_.emplace_back(albumIndex, why);
}

std::vector<std::pair<int, PageFailure>> CliWindow::failedAlbums() const {
    Lock lock(mutex_);
    return failedAlbums_;
}

void CliWindow::pictureFailed(int albumIndex, const QString& url, FetchFailure why) {
    Lock lock(mutex_);
    failedPictures_.push_back({albumIndex, url, why});
}

std::vector<CliWindow::FailedPicture> CliWindow::failedPictures() const {
    Lock lock(mutex_);
    return failedPictures_;
}
