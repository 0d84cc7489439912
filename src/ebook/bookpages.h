#pragma once

#include "ebook/book.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A picture file the book carries.
struct BookImage {
    QString path;
    QString href; // in the package folder: "images/i3.jpg"
    QString mediaType;
};

// The picture files the book carries, each once, in the order the book shows them first.
struct BookImages {
    QList<BookImage> images;
    QHash<QString, qsizetype> byPath;

    const BookImage* find(const QString& path) const;
};

// The documents of an EPUB 3 book, as UTF-8 XML. Every text they hold is escaped, and
// characters XML cannot carry (control characters, halves of surrogate pairs) are left out.

QByteArray ContainerDocument();
// cover: the cover picture's entry, or nullptr for a book without one.
QByteArray PackageDocument(const Book& book, const BookImages& images, const BookImage* cover);
QByteArray NavigationDocument(const Book& book);
QByteArray CoverPage(const BookImage& cover);
// index: the chapter's place in the book, which names a chapter without a title.
QByteArray ChapterPage(const BookChapter& chapter, qsizetype index, const BookImages& images);
QByteArray StyleSheet();

// The chapter's document in the package folder.
QString ChapterHref(qsizetype index);
