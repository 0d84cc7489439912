/*
 * Shows a download's progress on stderr as one line that overwrites itself when stderr is a
 * terminal, and leaves the status texts to CliWindow when it is not. The handlers for albums,
 * pictures and waits pass the event to CliWindow before they call draw(), which reads progress().
 * Other output to the terminal needs endLine() first, or it would continue the drawn line.
 */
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

// stderr is tested because the line is drawn there; redirecting stdout does not change the
// display.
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
    wait_.clear();
    draw();
}

void ProgressWindow::picturesStarted(int albumIndex, int count) {
    CliWindow::picturesStarted(albumIndex, count);
    draw();
}

void ProgressWindow::pictureFinished(const PictureEnd& end) {
    CliWindow::pictureFinished(end);
    bytes_ += end.bytes;
    wait_.clear();
    draw();
}

void ProgressWindow::albumFinished(const AlbumEnd& end) {
    CliWindow::albumFinished(end);
    draw();
}

void ProgressWindow::waiting(WaitReason why, int seconds) {
    CliWindow::waiting(why, seconds);
    wait_ = WaitText(why, seconds);
    draw();
}

void ProgressWindow::runFinished(const RunEnd& end) {
    endLine();
    CliWindow::runFinished(end);
    // On a terminal showStatus drops the status texts, so the end of the run is printed here.
    if (terminal_)
        QTextStream(stderr) << RunEndText(end) << Qt::endl;
}

void ProgressWindow::endLine() {
    // Without a drawn line this prints nothing, so repeated calls add no blank lines.
    if (drawn_)
        std::fputs("\n", stderr);
    drawn_ = false;
}

void ProgressWindow::draw() {
    if (!terminal_)
        return;
    // Adding 0.5 before the cut to int rounds to the nearest cell: a share of 0.25 gives 8 of 30.
    // The clamp keeps both string lengths from going negative.
    const int filled = std::clamp(int(progress().share() * BAR_WIDTH + 0.5), 0, BAR_WIDTH);
    // The carriage return goes back to the line's start, and the closing escape sequence erases
    // what a longer earlier line left behind.
    QTextStream(stderr) << "\r[" << QString(filled, u'#') << QString(BAR_WIDTH - filled, u'-')
                        << "] " << progress().albumsText() << ' ' << progress().picturesText()
                        << ' ' << QLocale::c().formattedDataSize(bytes_) << ' ' << wait_ << "\x1b[K"
                        << Qt::flush;
    drawn_ = true;
}
