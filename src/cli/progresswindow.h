#pragma once

#include "cliwindow.h"

#include <QString>

#include <mutex>

// The command line's front-end for a download: on a terminal the run's progress is one line
// redrawn in place (a bar over the albums and the current album's pictures, the bytes saved,
// the current wait); elsewhere the status texts are printed line by line.
class ProgressWindow : public CliWindow {
  public:
    ProgressWindow();

    void messageBox(const QString& text) override;
    void albumStarted(const AlbumStart& start) override;
    void picturesStarted(int albumIndex, int count) override;
    void pictureFinished(const PictureEnd& end) override;
    void runFinished(const RunEnd& end) override;
    void waiting(WaitReason why, int seconds) override;

    // Ends the progress line, when one is drawn.
    void endLine();

  protected:
    void showStatus(StatusLine line, const QString& text) override;

  private:
    void draw();

    const bool terminal_;
    std::mutex lineMutex_; // the driver and the pool's coordinator both report
    AlbumStart album_;
    int done_ = 0;
    int total_ = 0;
    qint64 bytes_ = 0;
    QString wait_;
    bool drawn_ = false;
};
