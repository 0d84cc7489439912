#pragma once

#include "model/picjoblist.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

enum DownState : uint8_t { DOWN_IDLE = 0, DOWN_RUNNING = 1, DOWN_ALBUMDONE = 2, DOWN_ABORT = 3 };

// What a download run keeps while it runs: its state, which the window may set to DOWN_ABORT,
// and the pictures of the album at hand, which only the run touches.
struct RunState {
    std::atomic<uint8_t> downState{DOWN_IDLE};
    ST_PICJOBLIST picJobs;
    GivenNames givenNames;   // every name the run has given, per folder
    QString recordedUrl;     // the first picture of the last run into the album's folder
    QStringList madeFolders; // the folders the run made, in the order it made them
    // In the skip mode, name the pictures already on disk rather than end the album at the first:
    // a book shows them all.
    bool nameKeptPictures = false;
};
