#pragma once

#include "settings/softdata.h"

#include <QString>

// "soft.dat" in the work folder (a folder path ending with "/").

// Reads the file, brings the download records within their limits and writes the file back,
// which creates it on the first run. A missing or empty file gives the first-run defaults; so
// does a file of another size than the program writes, once it is copied to "soft.dat.bak" (when
// the copy fails, the file is left as it is), and so does anything that is not a readable file,
// which is left alone. Returns what the user should be told of this, or an empty text: each
// front-end tells it in its own way.
[[nodiscard]] QString LoadSettings(ST_SOFTDATA& data, const QString& workFolder);

// Replaces the file whole or not at all: a failed save leaves the previous file as it was.
bool SaveSettings(const ST_SOFTDATA& data, const QString& workFolder);
