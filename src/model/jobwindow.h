#pragma once

#include "model/albumrow.h"
#include "model/jobevents.h"

#include <QString>

// The front-end as the jobs see it: the desktop window, the command line or a test. Jobs tell
// it what happens as typed events, from their own threads, in the order it happens; each call
// returns once the front-end has taken the event in. Only the message box asks the user.
class JobWindow {
  public:
    virtual ~JobWindow() = default;

    // Modal box with one OK button; returns when the user has answered it.
    virtual void messageBox(const QString& text) = 0;
    // The service turned a job away for want of a sign-in: the front-end tells the user how to
    // sign in its own way, as a message box would.
    virtual void signInNeeded(const SignInNeed& need) = 0;

    // A listing. The album list was emptied for it, so rows shown before are gone; the
    // listing started; it found an album; it ended.
    virtual void albumsCleared() = 0;
    virtual void listStarted() = 0;
    virtual void albumFound(const AlbumRow& row) = 0;
    virtual void listProgressed(const ListProgress& progress) = 0;
    virtual void listEnded(const ListEnd& end) = 0;

    // A download run, album by album.
    virtual void runStarted(const RunStart& start) = 0;
    virtual void albumStarted(const AlbumStart& start) = 0;
    // The album's post page lists this many pictures.
    virtual void picturesCounted(int albumIndex, int count) = 0;
    // The album's post page has given this many pictures so far.
    virtual void picturesFound(int albumIndex, int count) = 0;
    // The album's pictures start to download.
    virtual void picturesStarted(int albumIndex, int count) = 0;
    virtual void pictureFinished(const PictureEnd& end) = 0;
    virtual void albumFinished(const AlbumEnd& end) = 0;
    virtual void runFinished(const RunEnd& end) = 0;

    // Either job waits this many seconds before it asks the service again.
    virtual void waiting(WaitReason why, int seconds) = 0;
};
