#pragma once

#include <QByteArray>
#include <QString>

struct ST_PERLISTRECORD;
struct ST_SAVEPARAM;

// "保存帖子文字": a downloaded album's post in a UTF-8 text file in the album's folder, "帖子.txt",
// or "<album>.txt" when the save settings put albums into one folder ("<album> 帖子.txt" when
// "<album>.txt" keeps the pictures' original names): the title, the author, the publish time,
// the post's address and tags, then its text as plain lines.

QString PostTextFileName(const ST_SAVEPARAM& params, const ST_PERLISTRECORD& album);
// whole, when given, tells whether the post's text went in to its end.
QByteArray PostTextFileContent(const ST_PERLISTRECORD& album, bool* whole = nullptr);

// Writes the album's file into folder (made when missing), replacing an earlier one whole; a
// listing that gave no text gives the post's facts alone. False when it could not be written;
// whole as PostTextFileContent tells it.
bool WritePostTextFile(const QString& folder, const ST_SAVEPARAM& params,
                       const ST_PERLISTRECORD& album, bool* whole = nullptr);
