// A post's text as a listing gives it: its HTML, then its pictures' captions, each after a NUL.

#include "fuzzsupport.h"
#include "model/htmlentities.h"
#include "model/posttext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList parts = InputText(data, size).split(QChar(0));
    PostText text;
    text.html = parts.first();
    text.photoCaptions = parts.mid(1);
    text.pictureCount = int(text.photoCaptions.size());
    DecodeCharacterReferences(text.html);
    PlainPostText(text);
    const QList<PostPiece> pieces = PostPieces(text);
    // Every picture once, in order, the post's own among them; no empty line at either end or
    // twice in a row.
    int nextPicture = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const PostPiece& piece = pieces[i];
        if (piece.picture >= 0)
            FUZZ_PROMISE(piece.picture == nextPicture++, text.html.left(300));
        const bool atEnd = i == 0 || i == pieces.size() - 1;
        FUZZ_PROMISE(!piece.empty() || (!atEnd && !pieces[i - 1].empty()), text.html.left(300));
    }
    FUZZ_PROMISE(nextPicture >= text.pictureCount, text.html.left(300));
    return 0;
}
