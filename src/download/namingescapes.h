#pragma once

#include <QString>

struct AppState;
struct ST_PERLISTRECORD;

// Replaces "?1" to "?9" in a file name, in that order. pictureNumber is the picture's 1-based
// place in its album.
void ReplaceFileEscapes(QString& name, const AppState& state, const ST_PERLISTRECORD& album,
                        int pictureNumber);
// Album folder names know only "?1", "?3", "?4", "?5" and "?9"; any other "?" is left for the
// cleaning.
void ReplaceFolderEscapes(QString& name, const ST_PERLISTRECORD& album);
