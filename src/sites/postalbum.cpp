/*
 * Copies a listed post field by field into a fresh album record, counting the pictures from the
 * post's own list; the post stays unchanged and no request is made.
 */
#include "sites/postalbum.h"

ST_PERLISTRECORD PostAlbum(const AppPost& post, const QString& pageUrl) {
    ST_PERLISTRECORD album;
    album.name = post.title;
    album.pageUrl = pageUrl;
    album.coverUrl = post.cover;
    album.picCount = int32_t(post.pictures.size());
    album.listedPictures = post.listedPictures();
    album.listedNote = post.note;
    album.author = post.blogNickName;
    album.authorBlog = post.blogName;
    album.publishTime = post.publishTime;
    album.postType = post.type;
    album.tags = post.text.tags;
    album.heat = post.heat;
    album.text = post.text;
    return album;
}
