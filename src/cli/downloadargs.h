#pragma once

#include "model/albumfilter.h"
#include "settings/softdata.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// The command line of the download verb: the addresses, the save folder, the albums, and the
// settings that this run uses instead of those of soft.dat.
struct DownloadArgs {
    using Override = std::function<void(ST_DOWNPARAM&, ST_SAVEPARAM&)>;

    QStringList urls;   // in the order given
    QString inputFile;  // --input-file FILE: more addresses, one a line
    bool likes = false; // --likes BLOG: the posts the blog liked
    QString dir;
    std::vector<std::pair<int, int>> albumRanges; // grid numbers, first and last; empty: all
    std::vector<Override> overrides;
    bool oneAlbumAtATime = false; // --one-album-at-a-time
    bool makeBook = false;        // --epub: a book of each address's albums after its download
    AlbumFilter filter{};         // --since, --tag, ...: the albums taken must pass it
};

// False with the reason in error when the command line is malformed.
bool ParseDownloadArgs(const QStringList& args, DownloadArgs& parsed, QString& error);

// The album indexes the ranges name, in grid order and each once; false with the reason when a
// range goes beyond the albums of the blog.
bool AlbumIndexes(const std::vector<std::pair<int, int>>& ranges, int albumCount,
                  std::vector<int>& indexes, QString& error);
