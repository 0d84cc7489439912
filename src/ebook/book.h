#pragma once

#include "model/posttext.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One post as a chapter: what is said of it under its title, its text, and the files of its
// pictures.
struct BookChapter {
    QString title;
    QString author;
    qint64 publishTime = 0; // milliseconds since 1970; 0 when unknown
    QStringList tags;
    QString address; // the post's page
    QList<PostPiece> pieces;
    // The file the download saved of each of the post's pictures, in the post's order; empty
    // where it saved none. Pictures the pieces do not place follow the text.
    QStringList pictures;
};

// A listing's posts as one book.
struct Book {
    QString title;
    QStringList creators; // the first is the book's author
    QString description;
    QStringList subjects;
    QString identifier; // the same for every book of the same source
    QDateTime modified;
    QString coverPath; // a picture file; empty: the first picture of the chapters, if any
    QList<BookChapter> chapters;
};
