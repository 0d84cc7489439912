#pragma once

#include <QString>

// Longest file or folder name the file system takes, in bytes of UTF-8.
inline constexpr qsizetype NAME_MAX_BYTES = 255;

// One name component: the stem cut at a character boundary so that stem and tail together fit
// NAME_MAX_BYTES. The tail (an extension, a counter with its extension) is kept whole, so names
// that differ in their tail stay different after the cut.
QString FitNameComponent(const QString& stem, const QString& tail = {});
