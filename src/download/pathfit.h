#pragma once

#include <QString>

// Longest file or folder name the file system takes, in bytes of UTF-8.
inline constexpr qsizetype NAME_MAX_BYTES = 255;

// Longest path the system takes, in bytes of UTF-8, the terminating NUL included.
inline constexpr qsizetype PATH_MAX_BYTES = 4096;

// One name component: the stem cut at a character boundary so that stem and tail together fit
// NAME_MAX_BYTES. The tail (an extension, a counter with its extension) is kept whole, so names
// that differ in their tail stay different after the cut.
QString FitNameComponent(const QString& stem, const QString& tail = {});

// FitNameComponent for a name in folder (which ends with "/"), with the stem cut further so
// that folder and name together fit PATH_MAX_BYTES. Where not one character of the stem fits,
// the name stays as FitNameComponent makes it: that path cannot be saved, and the picture fails
// rather than become a hidden file named by its tail alone.
QString FitNameInFolder(const QString& folder, const QString& stem, const QString& tail);

// A blog's folder as a run makes it: one name like any other, cut to fit, ending with "/";
// empty for none.
QString FittedFolder(QString folder);
