#include "progresswindow.h"

#include "frontend/statustexts.h"

#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int BAR_WIDTH = 30;

} // namespace

ProgressWindow::ProgressWindow()
    : terminal_(isatty(STDERR_FILENO) != 0) {}

void ProgressWindow::showStatus(StatusLine line, const QString& text) {
    if (!terminal_)
        CliWindow::showStatus(line, text);
}

void ProgressWindow::messageBox(const QString& text) {
    endLine();
    CliWindow::messageBox(text);
}

void ProgressWindow::albumStarted(const AlbumStart& start) {
    CliWindow::albumStarted(start);
    std::lock_guard lock(lineMutex_);
    album_ = start;
    done_ = 0;
    total_ = std::max(start.pictures, 0);
    wait_.clear();
    draw();
}

void ProgressWindow::picturesStarted(int albumIndex, int count) {
    CliWindow::picturesStarted(albumIndex, count);
    std::lock_guard lock(lineMutex_);
    total_ = count;
    draw();
}

void ProgressWindow::pictureFinished(const PictureEnd& end) {
    CliWindow::pictureFinished(end);
    std::lock_guard lock(lineMutex_);
    done_ = end.done;
    total_ = end.total;
    bytes_ += end.bytes;
    wait_.clear();
    draw();
}

void ProgressWindow::waiting(WaitReason why, int seconds) {
    CliWindow::waiting(why, seconds);
    std::lock_guard lock(lineMutex_);
    wait_ = WaitText(why, seconds);
    draw();
}

void ProgressWindow::runFinished(const RunEnd& end) {
    endLine();
    CliWindow::runFinished(end);
    if (terminal_)
        QTextStream(stderr) << RunEndText(end.tally) << Qt::endl;
}

void ProgressWindow::endLine() {
    std::lock_guard lock(lineMutex_);
    if (drawn_)
        std::fputs("\n", stderr);
    drawn_ = false;
}

// The albums done plus the share of the current album's pictures, over the run's albums.
void ProgressWindow::draw() {
    if (!terminal_ || album_.albums <= 0)
        return;
    const double current = total_ > 0 ? double(done_) / total_ : 0;
    const double done = (album_.position - 1 + current) / album_.albums;
    const int filled = std::clamp(int(done * BAR_WIDTH + 0.5), 0, BAR_WIDTH);
    QTextStream(stderr) << "\r[" << QString(filled, u'#') << QString(BAR_WIDTH - filled, u'-')
                        << "] " << AlbumProgressText(album_) << ' '
                        << PicturesDoneText(done_, total_) << ' '
                        << QLocale::c().formattedDataSize(bytes_) << ' ' << wait_ << "\x1b[K"
                        << Qt::flush;
    drawn_ = true;
}
