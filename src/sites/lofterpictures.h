#pragma once

#include <QString>

struct AppState;
class JobWindow;

// The download side of the LOFTER adapter: fetches the post page of album albumIndex and offers
// every picture of the post's content area, in page order, to AddPictureJob. It stops offering
// when the album needs no more pictures or the run was stopped. A page that cannot be fetched
// yields no picture and no message.
void GetLofterPictures(AppState& state, JobWindow& window, int albumIndex);

// The same on the text of the album's post page, read beforehand by FetchLofterPost.
void GetLofterPictures(AppState& state, JobWindow& window, int albumIndex, QString pageText);

// The text of the post page at pageUrl; empty when it cannot be fetched. Touches no shared
// state, so the next album's page can be read while the current album downloads.
QString FetchLofterPost(const QString& pageUrl);
