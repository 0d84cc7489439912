#pragma once

#include "model/jobwindow.h"

#include <functional>
#include <mutex>
#include <vector>

// Passes a download's events on to the front-end, and counts what each source's albums came
// to: in a run over many sources, the albums of source i are those from firsts[i] up to the
// next source's first.
class SourceTally : public JobWindow {
  public:
    using Progressed = std::function<void(int source, int albumsEnded, int albums)>;

    SourceTally(JobWindow& window, std::vector<int> firsts, int albums, Progressed progressed);

    // What the source's albums came to, and how many of them ended.
    DownloadTally tally(int source) const;
    int albumsEnded(int source) const;

    void messageBox(const QString& text) override { window_.messageBox(text); }
    void signInNeeded(const SignInNeed& need) override { window_.signInNeeded(need); }
    void albumsCleared() override { window_.albumsCleared(); }
    void listStarted() override { window_.listStarted(); }
    void albumFound(const AlbumRow& row) override { window_.albumFound(row); }
    void listProgressed(const ListProgress& progress) override { window_.listProgressed(progress); }
    void listEnded(const ListEnd& end) override { window_.listEnded(end); }
    void runStarted(const RunStart& start) override { window_.runStarted(start); }
    void albumStarted(const AlbumStart& start) override { window_.albumStarted(start); }
    void picturesCounted(int album, int count) override { window_.picturesCounted(album, count); }
    void picturesFound(int album, int count) override { window_.picturesFound(album, count); }
    void picturesStarted(int album, int count) override { window_.picturesStarted(album, count); }
    void pictureFinished(const PictureEnd& end) override { window_.pictureFinished(end); }
    void albumFinished(const AlbumEnd& end) override;
    void runFinished(const RunEnd& end) override { window_.runFinished(end); }
    void waiting(WaitReason why, int seconds) override { window_.waiting(why, seconds); }

  private:
    int sourceOf(int album) const;

    JobWindow& window_;
    const std::vector<int> firsts_;
    const int albums_;
    const Progressed progressed_;
    mutable std::mutex mutex_;
    std::vector<DownloadTally> tallies_;
    std::vector<int> ended_;
};
