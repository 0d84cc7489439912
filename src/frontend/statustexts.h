#pragma once

#include "model/jobevents.h"

#include <QString>

// The words the front-ends show for the jobs' events, the same in the window and on the
// command line.

QString ListingText();              // while a listing runs
QString ListedText(int albums);     // after it
QString AlbumGroupText(int albums); // the album group's title after a listing; -1 while one runs
QString ListSourceText(ListSource source);
QString ListProgressText(const ListProgress& progress); // the month a long listing is at
QString SkippedPostsText(int posts);                    // empty for none
// The second line after a listing: its source, the posts it skipped, the post the address named.
QString ListEndDetailText(const ListEnd& end);

// The albums under way, by their positions in the run: first to last of albums.
QString AlbumProgressText(int first, int last, int albums);
QString AlbumStartingText();
QString PicturesFoundText(int count);
QString PicturesStartedText();
QString PicturesDoneText(int done, int total);
QString RunEndText(const DownloadTally& tally);
QString WaitText(WaitReason why, int seconds);

// The note of an album whose post page was not read.
QString UnreadAlbumNote(PageFailure why);
// The 备注 of an album after the run: done, how many pictures failed, stopped, or why unread.
QString AlbumOutcomeNote(const AlbumEnd& end);
// Why a picture is not on disk.
QString PictureFailureText(FetchFailure why);
