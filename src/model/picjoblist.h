#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The pictures of the album being downloaded: three parallel arrays and the album folder.
struct ST_PICJOBLIST {
    QStringList urls;
    QStringList fileNames;
    QStringList headerTexts;
    QString folder; // ends with "/"
    // The pictures the folder's record says are on disk already, from the one it names on, named
    // as the run would name them; only a run that names them (RunState::nameKeptPictures).
    QStringList keptFileNames;

    int count() const { return int(urls.size()); }
    // The album's pictures offered so far, those kept included: the next one's place in the post.
    int offered() const { return count() + int(keptFileNames.size()); }
    void clear();
    void append(const QString& url, const QString& fileName, const QString& headerText);
};

// The file names a download run has given, folder by folder: albums that share a folder would
// otherwise give one name twice, and the later picture would replace the earlier. Names are
// the same when they differ only in the case of A to Z, as on file systems that ignore case.
// Files that earlier runs left are not in it: a run over the same albums gives the same names
// again, so a repeated run renews its files instead of adding numbered copies.
class GivenNames {
  public:
    bool contains(const QString& folder, const QString& name) const;
    void add(const QString& folder, const QString& name);
    void clear() { foldedNames_.clear(); }

  private:
    QHash<QString, QSet<QString>> foldedNames_; // by folder
};
