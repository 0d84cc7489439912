#pragma once

struct AppState;
class JobWindow;

// The download side of the LOFTER adapter: fetches the post page of album albumIndex and offers
// every picture of the post's content area, in page order, to AddPictureJob. It stops offering
// when the album needs no more pictures or the run was stopped. A page that cannot be fetched
// yields no picture and no message.
void GetLofterPictures(AppState& state, JobWindow& window, int albumIndex);
