#pragma once

#include "model/jobwindow.h"

#include <QHash>

#include <mutex>
#include <utility>
#include <vector>

// The window of the command line: the address and save path are given up front, status texts
// and messages go to stderr, and message boxes need no answer.
class CliWindow : public JobWindow {
  public:
    QString controlText(int id) override;
    bool isControlVisible(int id) override;
    int comboIndex(int id) override;
    void setControlText(int id, const QString& text) override;
    void enableControl(int, bool) override {}
    void showControl(int, bool) override {}
    void setChecked(int, bool) override {}
    void messageBox(const QString& text) override;
    void resetGrid() override {}
    void showAlbum(const AlbumRow&) override {}
    void fitGridRows() override {}
    std::vector<int> selectedAlbums() override;
    void addHistory(int, const QString&) override {}
    void openFolder(const QString&) override {}
    void rateLimitWait(int seconds) override;
    void albumFailed(int albumIndex, PageFailure why) override;
    void pictureFailed(int albumIndex, const QString& url, FetchFailure why) override;

    void setText(int id, const QString& text);
    void setSelection(std::vector<int> albums);
    int messageCount() const;
    // The albums whose post page was not read, in the order the run met them.
    std::vector<std::pair<int, PageFailure>> failedAlbums() const;
    struct FailedPicture {
        int albumIndex;
        QString url;
        FetchFailure why;
    };
    // The pictures that are not on disk, in the order the run met them.
    std::vector<FailedPicture> failedPictures() const;

  protected:
    // Where status texts go; the download command draws a progress bar instead.
    virtual void reportStatus(int id, const QString& text);

  private:
    mutable std::mutex mutex_;
    QHash<int, QString> texts_;
    std::vector<int> selection_;
    int messageCount_ = 0;
    std::vector<std::pair<int, PageFailure>> failedAlbums_;
    std::vector<FailedPicture> failedPictures_;
};
