#pragma once

#include "settings/softdata.h"

#include <QString>

// "soft.dat" in the work folder (a folder path ending with "/").

// Reads the file (a missing or unreadable one gives the first-run defaults), applies the limits
// and writes the file back, which creates it on the first run.
void LoadSettings(ST_SOFTDATA& data, const QString& workFolder);

// Replaces the file whole or not at all: a failed save leaves the previous file as it was.
bool SaveSettings(const ST_SOFTDATA& data, const QString& workFolder);
