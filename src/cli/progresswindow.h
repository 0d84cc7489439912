#pragma once

#include "cliwindow.h"

#include <QString>

// The command line's front-end for a download: on a terminal the run's progress is one line
// redrawn in place (a bar over the run, the albums under way and their pictures, the bytes
// saved, the current wait); elsewhere the status texts are printed line by line.
class ProgressWindow : public CliWindow {
  public:
    ProgressWindow();

    void messageBox(const QString& text) override;
    void albumStarted(const AlbumStart& start) override;
    void picturesStarted(int albumIndex, int count) override;
    void pictureFinished(const PictureEnd& end) override;
    void albumFinished(const AlbumEnd& end) override;
    void runFinished(const RunEnd& end) override;
    void waiting(WaitReason why, int seconds) override;

    // Ends the progress line, when one is drawn.
    void endLine();

  protected:
    void showStatus(StatusLine line, const QString& text) override;

  private:
    void draw();

    const bool terminal_;
    qint64 bytes_ = 0;
    QString wait_;
    bool drawn_ = false;
};
