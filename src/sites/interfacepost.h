#pragma once

#include "model/albumlist.h"
#include "model/posttext.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// A post as the phone app's interface gives it, in every call that lists or shows posts.
struct AppPost {
    QString title; // the title, else the first line of the digest's text, else the permalink
    QString permalink;
    QStringList pictures; // as uploaded, in the post's order
    QStringList views;    // the same pictures as the service lists them for viewing
    QString cover;        // a small copy of the first picture; empty without pictures
    int type = 0;         // 1 text, 2 photo, 4 video, 5 answer, others listed without pictures
    QString note;         // names the type of a post whose pictures are not taken
    qint64 id = 0;        // the post's and its blog's numbers; 0 when the reply has none
    qint64 blogId = 0;
    QString blogName;       // the blog's address word: "name" of name.lofter.com
    QString blogNickName;   // the blog's title, its author as readers know them
    qint64 publishTime = 0; // milliseconds since 1970; 0 when unknown
    int heat = -1;          // "postHot" of the post's counts; -1 when the reply has none
    PostText text;

    ListedPictures listedPictures() const { return {pictures, views}; }
};

// Reads one post object. Videos are taken as pictures only when withVideos is set.
AppPost ReadAppPost(const QJsonObject& post, bool withVideos);

// A text field as the user reads it: replies of the remote calls write character references
// where the interface writes characters.
QString TextField(const QJsonObject& object, QLatin1StringView field);

// A post's tags: its "tagList" (an array, or one written as a JSON text), else its "tag" text
// split at commas.
QStringList TagsOf(const QJsonObject& post);

// The heat in a post's counts ("postCount": {"postHot": N}); -1 when they give none.
int HeatOf(const QJsonObject& counts);

// A small copy of a picture: the service resizes by its query.
QString SmallCopy(const QString& address);
