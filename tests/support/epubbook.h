#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An EPUB file read back: its entries in the order they are stored, with their bytes.
struct EpubEntries {
    QStringList names;
    QList<QByteArray> bytes;
    bool firstStored = false; // the first entry is stored as it is, not compressed

    QByteArray entry(const QString& name) const;
};

// Empty when the file is no ZIP archive.
EpubEntries ReadEpub(const QString& path);

// What epubcheck says of the book; empty when it finds no error and no warning. Debian's
// epubcheck runs under java, which the setup installs with it.
QString EpubCheckFindings(const QString& path);
