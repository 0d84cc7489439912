/*
 * Turns an album record into the texts and values of a grid row and hands that row to the
 * front-end. ShowAlbum shortens the record's name before it builds the row, so the grid and the
 * album list agree on it.
 */
#include "model/albumrow.h"

#include "model/jobwindow.h"

QString AlbumCountText(int32_t picCount) {
    if (picCount == -1)
        return QStringLiteral("未知");
    // Padded to four places: 7 gives three blanks and "7".
    return QString::asprintf("%4u", uint32_t(picCount));
}

QString AlbumNoteText(int32_t accessFlags) {
    // With the sign bit set, the other 31 bits are shown as a number, 0x80000005 as "00000005";
    // the flag tests below must not see such a value.
    if (accessFlags < 0)
        return QString::asprintf("%08u", uint32_t(accessFlags) & 0x7FFFFFFFu);
    if (accessFlags & 0x1)
        return QStringLiteral("加密相册");
    if (accessFlags & 0x2)
        return QStringLiteral("私密相册");
    if (accessFlags & 0x4)
        return QStringLiteral("好友可见");
    return QString();
}

AlbumRow MakeAlbumRow(const ST_ALBUMLIST& list, int index) {
    const ST_PERLISTRECORD& record = list.at(index);
    const QString note = AlbumNoteText(record.accessFlags);
    return {index,
            record.name,
            AlbumCountText(record.picCount),
            note.isEmpty() ? record.listedNote : note,
            record.coverUrl,
            record.pageUrl,
            record.author.isEmpty() ? record.authorBlog : record.author,
            record.authorBlog,
            record.publishTime,
            record.postType,
            record.tags,
            record.heat};
}

void ShowAlbum(ST_ALBUMLIST& list, JobWindow& window, int index) {
    const QString& name = list.at(index).name;
    if (name.size() > ALBUM_NAME_SHOWN_MAX) {
        // Never split a character that takes two UTF-16 units.
        const int keep = name.at(ALBUM_NAME_SHOWN_MAX - 1).isHighSurrogate()
                             ? ALBUM_NAME_SHOWN_MAX - 1
                             : ALBUM_NAME_SHOWN_MAX;
        // The result can exceed the limit again: when the cut name is taken, RenameAlbum appends a
        // counter such as " (1)".
        RenameAlbum(list, index, name.left(keep));
    }
    window.albumFound(MakeAlbumRow(list, index));
}
