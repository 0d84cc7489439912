#pragma once

#include "download/downrun.h"
#include "model/jobevents.h"

#include <QString>

#include <vector>

struct AppState;
struct Book;

// The book of a run's albums (albums, in any order; files, what the run saved of each): a
// collection's posts in the author's order, any other listing's oldest first, titled and
// described by what the listing told of its source. coverPath: a picture file for the cover,
// or empty.
Book RunBook(const AppState& state, const std::vector<int>& albums, const AlbumFiles& files,
             const QString& coverPath);

// Writes the run's book into folder (the listing's, ending with "/") as "<name>.epub", named
// as the folder is; a collection's cover is fetched for it first.
BookOutcome WriteRunBook(const AppState& state, const std::vector<int>& albums,
                         const AlbumFiles& files, const QString& folder);
