#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

// Every entry of a folder, hidden ones included: a leftover temporary file shows up too.
inline QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
