#pragma once

#include <QString>
#include <QStringList>

struct AppState;
struct ST_SAVEPARAM;
class JobWindow;

// Offers every picture of album albumIndex's post page (its text, read beforehand), in page
// order, to AddPictureJob. It stops offering when the album needs no more pictures or the run
// was stopped.
void GetLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                       int albumIndex, const QString& pageText);

// The same for the picture addresses a listing gave, in their order.
void OfferLofterPictures(AppState& state, JobWindow& window, const ST_SAVEPARAM& params,
                         int albumIndex, const QStringList& addresses);
