#pragma once

#include "cliwindow.h"

#include <QString>

#include <mutex>

// The command line's window for a download: on a terminal the status labels become one
// progress line that is redrawn in place; elsewhere they are printed line by line.
class ProgressWindow : public CliWindow {
  public:
    ProgressWindow();

    void messageBox(const QString& text) override;

    // Ends the progress line, when one is drawn.
    void endLine();

  protected:
    void reportStatus(int id, const QString& text) override;

  private:
    double done() const;
    void draw();

    const bool terminal_;
    std::mutex lineMutex_; // the driver and the pool's coordinator both report
    QString albumText_;
    QString pictureText_;
    bool drawn_ = false;
};
