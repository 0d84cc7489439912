#pragma once

#include <QString>
#include <QStringList>

// The pictures of the album being downloaded: three parallel arrays and the album folder.
struct ST_PICJOBLIST {
    QStringList urls;
    QStringList fileNames;
    QStringList headerTexts;
    QString folder; // ends with "/"

    int count() const { return int(urls.size()); }
    void clear();
    void append(const QString& url, const QString& fileName, const QString& headerText);
};
