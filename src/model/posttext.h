#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a post says beside its pictures, as a listing gave it.
struct PostText {
    QString html;              // a text post's content, or a photo post's caption
    QStringList tags;          // in the post's order
    QStringList photoCaptions; // one per picture of the post, in order
    int pictureCount = 0;      // of the post itself
    bool whole = true;         // false when the reply held more of the text than could be read
};

// One piece of a post's text in reading order: a line of words, or one of the post's pictures.
struct PostPiece {
    QString text;     // the line without its outer spaces, or the picture's caption
    int picture = -1; // the picture's place among the post's, from 0; -1 for a line

    bool empty() const { return picture < 0 && text.isEmpty(); }
};

// The post's text as pieces: its lines, an empty one between paragraphs, and each picture where
// the text shows it, those beyond it (a photo post's) after it. PlainPostText writes these.
QList<PostPiece> PostPieces(const PostText& text, bool* whole = nullptr);

// The post's text as plain lines: paragraphs and line breaks kept, tags dropped, entities
// decoded, each picture in the text marked "[图片N]" where it stands with its caption after the
// mark. Pictures beyond those the text shows (a photo post's) follow it, each with its mark and
// caption. A tag cut short ends the text, as a browser shows it; whole, when given, tells
// whether the text was read to its end.
QString PlainPostText(const PostText& text, bool* whole = nullptr);
