#include "progresswindow.h"

#include "model/controlids.h"

#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int BAR_WIDTH = 30;

} // namespace

ProgressWindow::ProgressWindow()
    : terminal_(isatty(STDERR_FILENO) != 0) {}

void ProgressWindow::messageBox(const QString& text) {
    endLine();
    CliWindow::messageBox(text);
}

void ProgressWindow::endLine() {
    std::lock_guard lock(lineMutex_);
    if (drawn_)
        std::fputs("\n", stderr);
    drawn_ = false;
}

void ProgressWindow::reportStatus(int id, const QString& text) {
    if (!terminal_) {
        CliWindow::reportStatus(id, text);
        return;
    }
    std::lock_guard lock(lineMutex_);
    if (id == IDC_STATE1) {
        albumText_ = text;
        pictureText_.clear();
    } else {
        pictureText_ = text;
    }
    draw();
}

// How far the run is, read from the labels: the albums done plus the share of the current
// album's pictures.
double ProgressWindow::done() const {
    static const QRegularExpression albumPattern(QStringLiteral("第(\\d+)/(\\d+)个图集"));
    static const QRegularExpression picturePattern(QStringLiteral("已下载(\\d+)/(\\d+)"));
    const QRegularExpressionMatch album = albumPattern.match(albumText_);
    const double albums = album.captured(2).toDouble();
    if (!album.hasMatch() || albums <= 0)
        return 1;
    double current = album.captured(1).toDouble() - 1;
    const QRegularExpressionMatch picture = picturePattern.match(pictureText_);
    if (picture.hasMatch() && picture.captured(2).toDouble() > 0)
        current += picture.captured(1).toDouble() / picture.captured(2).toDouble();
    return current / albums;
}

void ProgressWindow::draw() {
    const int filled = std::clamp(int(done() * BAR_WIDTH + 0.5), 0, BAR_WIDTH);
    QTextStream(stderr) << "\r[" << QString(filled, u'#') << QString(BAR_WIDTH - filled, u'-')
                        << "] " << albumText_ << ' ' << pictureText_ << "\x1b[K" << Qt::flush;
    drawn_ = true;
}
