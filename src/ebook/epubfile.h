#pragma once

#include "ebook/book.h"

#include <QString>

// Writes the book as an EPUB 3 file at path. Its pictures are read from their files while the
// file is written, never all held at once; a picture file that is missing or of a kind a book
// cannot show is a line in its chapter. A file already at path is replaced only by a whole new
// one; when the book cannot be written, nothing of it is left and error says why.
bool WriteEpub(const Book& book, const QString& path, QString* error = nullptr);

// The media type of a picture a book can show, by its first bytes: JPEG, PNG or GIF; empty for
// any other file, and for one that cannot be read.
QString BookPictureType(const QString& path);
