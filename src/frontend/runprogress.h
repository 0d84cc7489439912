#pragma once

#include "model/jobevents.h"

#include <QString>

#include <map>

// How far a download run is, from its events: the albums under way (collected and not
// finished, always consecutive in the run, as albums finish in the run's order) and the
// pictures of the albums collected so far.
class RunProgress {
  public:
    void runStarted(const RunStart& start);
    void albumStarted(const AlbumStart& start);
    void picturesStarted(int albumIndex, int count);
    void pictureFinished(const PictureEnd& end);
    void albumFinished(const AlbumEnd& end);

    // Which albums are under way, e.g. "正在下载第3-5/100个图集".
    QString albumsText() const;
    // The pictures of the albums collected so far, done of total; empty while none has
    // started.
    QString picturesText() const;
    // What an album that starts its pictures says: that they started, while no picture of the
    // run has ended, else the pictures of all.
    QString picturesStartedText() const;
    // The run's share done, 0 to 1: the albums finished and the share of those under way.
    double share() const;

  private:
    struct Album {
        int done = 0;
        int total = 0;
    };
    // Sets the album's count, keeping the run's sums in step.
    void count(Album& album, int done, int total);

    std::map<int, Album> underWay_; // by album index
    int albums_ = 0;
    int finished_ = 0;
    int lastStarted_ = 0; // the position of the album collected last
    // Of every album collected so far: a picture's end is told for hundreds of albums, so the
    // sums are kept rather than added up each time.
    int picturesDone_ = 0;
    int picturesTotal_ = 0;
};
