#pragma once

#include <QString>

#include <cstdint>

// Times are seconds since 1970-01-01 UTC. The access and modification times get the value; the
// file system keeps its own creation time. A time that is not positive, or an entry that cannot
// be opened, changes nothing.
void SetFileTimes(const QString& filePath, int64_t time);
void SetFolderTimes(const QString& folderPath, int64_t time);
