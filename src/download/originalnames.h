#pragma once

#include <QString>

// The album's original-name file: a UTF-16LE byte-order mark, then one line per picture with
// the description the site gave it. The first picture starts the file afresh; later ones are
// appended only while the file exists. A file that cannot be opened is skipped silently.
void AppendOriginalName(const QString& filePath, const QString& description, bool firstPicture);
