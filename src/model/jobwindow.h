#pragma once

#include "model/albumrow.h"
#include "model/fetchfailure.h"
#include "model/pagefailure.h"

#include <QString>

#include <vector>

// The main window as the jobs see it. Jobs run on their own threads; every call blocks until
// the window has carried it out, so a job reads back exactly what it wrote.
class JobWindow {
  public:
    virtual ~JobWindow() = default;

    virtual QString controlText(int id) = 0;
    virtual bool isControlVisible(int id) = 0;
    virtual int comboIndex(int id) = 0;

    virtual void setControlText(int id, const QString& text) = 0;
    virtual void enableControl(int id, bool enable) = 0;
    virtual void showControl(int id, bool show) = 0;
    virtual void setChecked(int id, bool checked) = 0;

    // Modal box with one OK button; returns when the user has answered it.
    virtual void messageBox(const QString& text) = 0;

    // Empties the grid (and its thumbnails) and clears the "全选" box before a new listing.
    virtual void resetGrid() = 0;
    virtual void showAlbum(const AlbumRow& row) = 0;
    // Fits the row heights to their contents and repaints the grid.
    virtual void fitGridRows() = 0;
    // The album indexes of the selected rows or cells, in grid order.
    virtual std::vector<int> selectedAlbums() = 0;
    virtual void addHistory(int comboId, const QString& text) = 0;
    virtual void openFolder(const QString& path) = 0;

    // The job waits this long because the service refuses pages asked for so often.
    virtual void rateLimitWait(int seconds) = 0;
    // The album's post page could not be read, so nothing of it was downloaded.
    virtual void albumFailed(int albumIndex, PageFailure why) = 0;
    // A picture of the album is not on disk.
    virtual void pictureFailed(int albumIndex, const QString& url, FetchFailure why) = 0;
};
