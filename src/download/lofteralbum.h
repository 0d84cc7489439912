#pragma once

#include "download/postprefetch.h"

#include <QString>
#include <QStringList>

struct AppState;
struct ST_MORESETTINGS;
struct ST_PERLISTRECORD;
struct ST_SAVEPARAM;
class JobWindow;

// Offers every picture of album albumIndex's post page (its text as written, entities and all,
// read beforehand), in page order, to AddPictureJob. It stops offering when the album needs no
// more pictures or the run was stopped. Gives the number of pictures the page holds.
int GetLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                      int albumIndex, const QString& pageText);

// The same for the picture addresses a listing gave, in their order.
void OfferLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                         int albumIndex, const QStringList& addresses);

// How the album's post is read: the interface's call for the one post when the listing named
// it, else the post page.
PageReading AlbumPageReading(const ST_PERLISTRECORD& album, const ST_MORESETTINGS& settings);

// Offers the pictures of the album's post as AlbumPageReading read it; false when the reading is
// no post (the interface's call failed, or the post is shown to nobody). When the post's text is
// to be saved and the listing gave none, the album takes the text the reading holds.
bool OfferAlbumPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                        const ST_MORESETTINGS& settings, int albumIndex, const ServicePage& page);
