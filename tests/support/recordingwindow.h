#pragma once

#include "model/jobwindow.h"

#include <QList>
#include <QStringList>

#include <mutex>

// A front-end that remembers every event the jobs told it and answers message boxes at once.
// Jobs call it from their threads while the test reads it, so every member is guarded.
class RecordingWindow : public JobWindow {
  public:
    void messageBox(const QString& text) override;
    // Kept among the messages as the window words it.
    void signInNeeded(const SignInNeed& need) override;
    void albumsCleared() override;
    void listStarted() override;
    void albumFound(const AlbumRow& row) override;
    void listProgressed(const ListProgress& progress) override;
    void listEnded(const ListEnd& end) override;
    void runStarted(const RunStart& start) override;
    void albumStarted(const AlbumStart& start) override;
    void picturesCounted(int albumIndex, int count) override;
    void picturesFound(int albumIndex, int count) override;
    void picturesStarted(int albumIndex, int count) override;
    void pictureFinished(const PictureEnd& end) override;
    void albumFinished(const AlbumEnd& end) override;
    void runFinished(const RunEnd& end) override;
    void waiting(WaitReason why, int seconds) override;

    // The events by name ("listStarted", "albumFound"...), in the order they came.
    QStringList events() const;
    QStringList messages() const;
    // The albums found since the album list was last cleared.
    QList<AlbumRow> shownAlbums() const;
    int gridResets() const;
    QList<ListEnd> listEnds() const;
    QList<ListProgress> listProgress() const;
    QList<RunStart> runStarts() const;
    QList<AlbumStart> albumStarts() const;
    QList<int> picturesFoundCounts() const;
    QList<std::pair<int, int>> albumCounts() const; // album index and the pictures its page lists
    QList<PictureEnd> pictureEnds() const;
    QList<AlbumEnd> albumEnds() const;
    QList<RunEnd> runEnds() const;
    QList<int> waits() const; // seconds of each wait, in order

  private:
    void record(const char* event);

    mutable std::mutex mutex_;
    QStringList events_;
    QStringList messages_;
    QList<AlbumRow> albums_;
    int gridResets_ = 0;
    QList<ListEnd> listEnds_;
    QList<ListProgress> listProgress_;
    QList<RunStart> runStarts_;
    QList<AlbumStart> albumStarts_;
    QList<int> picturesFound_;
    QList<std::pair<int, int>> albumCounts_;
    QList<PictureEnd> pictureEnds_;
    QList<AlbumEnd> albumEnds_;
    QList<RunEnd> runEnds_;
    QList<int> waits_;
};
