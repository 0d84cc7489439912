#pragma once

#include "frontend/runprogress.h"
#include "model/jobwindow.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The command line's front-end: the window's status texts and messages go to stderr, message
// boxes need no answer, and what failed is kept for the summary.
class CliWindow : public JobWindow {
  public:
    void messageBox(const QString& text) override;
    void signInNeeded(const SignInNeed& need) override;
    void albumsCleared() override {}
    void listStarted() override;
    void albumFound(const AlbumRow&) override {}
    void listProgressed(const ListProgress& progress) override;
    void listEnded(const ListEnd& end) override;
    void runStarted(const RunStart& start) override;
    void albumStarted(const AlbumStart& start) override;
    void picturesCounted(int, int) override {}
    void picturesFound(int albumIndex, int count) override;
    void picturesStarted(int albumIndex, int count) override;
    void pictureFinished(const PictureEnd& end) override;
    void albumFinished(const AlbumEnd& end) override;
    void runFinished(const RunEnd& end) override;
    void waiting(WaitReason why, int seconds) override;

    int messageCount() const;
    // The album of the one post the last listed address named: nullopt when it named none, -1
    // when the listing did not hold it.
    std::optional<int> namedAlbum() const;
    // The albums whose post page was not read, in the order the run met them.
    std::vector<std::pair<int, PageFailure>> failedAlbums() const;
    struct FailedPicture {
        int albumIndex;
        QString url;
        PictureFault why;
    };
    // The pictures that are not on disk, in the order the run met them.
    std::vector<FailedPicture> failedPictures() const;
    // The ends of the albums that lost pictures or text, in the order they finished.
    std::vector<AlbumEnd> albumsWithLosses() const;

  protected:
    // The window's two status lines: what the job does, and how far it is with it.
    enum class StatusLine { Job, Detail };
    // Prints a status text that differs from the one the line showed before.
    virtual void showStatus(StatusLine line, const QString& text);

    const RunProgress& progress() const { return progress_; }

  private:
    RunProgress progress_; // the run's thread alone tells of its progress
    mutable std::mutex mutex_;
    QString shown_[2];
    int messageCount_ = 0;
    std::optional<int> namedAlbum_;
    std::vector<std::pair<int, PageFailure>> failedAlbums_;
    std::vector<FailedPicture> failedPictures_;
    std::vector<AlbumEnd> albumsWithLosses_;
};
