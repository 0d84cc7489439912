#pragma once

#include "sites/servicepage.h"

#include <QSet>
#include <QString>

struct AppState;
struct ST_PERLISTRECORD;
class JobWindow;

// The albums a listing adds: each post once, however many pages hold it, shown as it comes.
class ListedAlbums {
  public:
    // newestFirst: the listing comes newest first, so a post older than the window's start ends
    // it.
    ListedAlbums(AppState& state, JobWindow& window, bool newestFirst = false)
        : state_(state)
        , window_(window)
        , newestFirst_(newestFirst) {}

    // Adds and shows the album of a post not listed before; false for a post seen already, and
    // for the post where an update stops.
    bool add(const QString& permalink, const ST_PERLISTRECORD& album);
    // The user stopped, or an update came to the post it saw last time.
    bool stopRequested() const;

  private:
    // Whether the album ends a listing newest first that keeps to a window.
    bool beforeWindow(const ST_PERLISTRECORD& album) const;

    AppState& state_;
    JobWindow& window_;
    const bool newestFirst_;
    QSet<QString> listed_;
};

// How a listing fetches the service: it ends when the user stops it, and shows its waits.
ServiceFetch ListingFetch(AppState& state, JobWindow& window);

// Tells the user why a page of the service could not be read; a stop needs no word. An error
// status is told as errorMessage says.
void ReportListingFailure(PageFailure failure, const QString& url, const QString& errorMessage,
                          JobWindow& window);
