#pragma once

#include "model/albumlist.h"

class JobWindow;

// What the grid shows of one album: copies, so the window never reads a record a job changes.
struct AlbumRow {
    int albumIndex = 0;
    QString name;
    QString countText;
    QString noteText;
    QString coverUrl;
    QString pageUrl;    // the post's page, the referring page of its pictures
    QString author;     // the blog's title, or its address word when it has none
    QString authorBlog; // the blog's address word; empty when the source does not say
    // What the filters read, as the album keeps it.
    qint64 publishTime = 0;
    int postType = 0;
    std::optional<QStringList> tags{};
    int heat = -1;
};

// Longest album name the grid shows; longer names are cut in the record itself.
constexpr int ALBUM_NAME_SHOWN_MAX = 80;

QString AlbumCountText(int32_t picCount);
QString AlbumNoteText(int32_t accessFlags);
AlbumRow MakeAlbumRow(const ST_ALBUMLIST& list, int index);

// Has the grid show album index, cutting a name the grid cannot show whole in the record itself.
void ShowAlbum(ST_ALBUMLIST& list, JobWindow& window, int index);
