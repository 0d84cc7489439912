#pragma once

#include <QString>

struct ST_PICJOBLIST;

// Gives every downloaded picture of the album the extension its content shows, and keeps
// fileNames in step with the new names. Pictures that are missing keep their names.
void FixFormatStep(ST_PICJOBLIST& jobs);

// Renames one file to the extension its first bytes show. True when the file now carries that
// extension (path then names it); false when it is missing, unreadable, or another file already
// has the new name (path unchanged).
bool FixPictureFormat(QString& path);
