#pragma once

#include "model/jobevents.h"

#include <QString>

// The words the front-ends show for the jobs' events, the same in the window and on the
// command line but where each names its own controls.

enum class FrontEnd { Window, CommandLine };

QString ListingText();                  // while a listing runs
QString ListedText(const ListEnd& end); // after it: complete, or not
// The album group's title after a listing (albums -1 while one runs), with the albums a filter
// lets through when one does (shown >= 0).
QString AlbumGroupText(int albums, int shown = -1);
QString ListSourceText(ListSource source);
QString ListProgressText(const ListProgress& progress); // the month a long listing is at
QString SkippedPostsText(int posts);                    // empty for none
// The second line after a listing: its source, the posts it skipped, the post the address named.
QString ListEndDetailText(const ListEnd& end, FrontEnd front);

// The albums under way, by their positions in the run: first to last of albums.
QString AlbumProgressText(int first, int last, int albums);
QString AlbumStartingText();
QString PicturesFoundText(int count);
QString PicturesStartedText();
QString PicturesDoneText(int done, int total);
// "下载完毕" with what failed; a stopped run is not called done.
QString RunTallyText(const RunEnd& end);
// The book the run was asked for: its file's name, or why there is none.
QString BookText(const BookOutcome& book);
// Both in one line.
QString RunEndText(const RunEnd& end);
QString WaitText(WaitReason why, int seconds);

// What the window and the command line tell a user whom the service wants signed in: each
// names its own way to sign in.
QString SignInText(const SignInNeed& need, FrontEnd front);

// The note of an album whose post page was not read.
QString UnreadAlbumNote(PageFailure why);
// The 备注 of an album after the run: done, how many pictures failed, stopped, or why unread.
QString AlbumOutcomeNote(const AlbumEnd& end);
// Why a picture is not on disk.
QString PictureFailureText(const PictureFault& why);
// Why an album's pictures are not on disk, by reason with their counts:
// "2张失败：无法连接服务器；1张失败：服务器拒绝（403）". Empty for none.
QString PictureFaultsText(const QList<PictureFault>& faults);
// What an album lost: its pictures' faults, and its post's text when it was not read whole.
QString AlbumLossesText(const AlbumEnd& end);
