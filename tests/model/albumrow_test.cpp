/*
 * Checks the texts of an album's row and what showing it does to the list. ShowAlbum shortens a
 * long name in the record itself, through the same uniqueness rule as a rename, so the row and the
 * record stay equal.
 */
#include "model/albumrow.h"

#include "support/qstringprinter.h"
#include "support/recordingwindow.h"

#include <gtest/gtest.h>

namespace {

TEST(AlbumRow, CountAndNoteColumns) {
    EXPECT_EQ(AlbumCountText(-1), QStringLiteral("未知"));
    EXPECT_EQ(AlbumCountText(7), QStringLiteral("   7"));
    EXPECT_EQ(AlbumCountText(12345), QStringLiteral("12345"));

    // The lowest set bit of 1, 2 and 4 decides: 3 reads as 1, and 6 as 2. A negative value is
    // shown as a number without its sign bit, so -5 gives 2147483643.
    const struct {
        int32_t flags;
        const char* note;
    } notes[] = {{0, ""},         {1, "加密相册"}, {3, "加密相册"}, {2, "私密相册"},
                 {6, "私密相册"}, {4, "好友可见"}, {8, ""},         {-5, "2147483643"}};
    for (const auto& c : notes)
        EXPECT_EQ(AlbumNoteText(c.flags), QString::fromUtf8(c.note)) << c.flags;
}

TEST(ShowAlbum, CutsLongNamesInTheRecordAndKeepsThemUnique) {
    ST_ALBUMLIST list;
    // The two names have 82 units and differ only in the last, so they become equal once cut.
    const QString longName = QString(79, u'长') + QStringLiteral("甲") + QStringLiteral("尾一");
    const QString otherLong = QString(79, u'长') + QStringLiteral("甲") + QStringLiteral("尾二");
    for (const QString& name : {longName, otherLong, QStringLiteral("short")}) {
        ST_PERLISTRECORD album;
        album.name = name;
        AddAlbum(list, album);
    }
    RecordingWindow window;
    for (int i = 0; i < 3; ++i)
        ShowAlbum(list, window, i);

    const QString cut = longName.left(ALBUM_NAME_SHOWN_MAX);
    EXPECT_EQ(list.at(0).name, cut);
    EXPECT_EQ(list.at(1).name, cut + QStringLiteral(" (1)"));
    EXPECT_EQ(list.at(2).name, QStringLiteral("short"));
    ASSERT_EQ(window.shownAlbums().size(), 3);
    EXPECT_EQ(window.shownAlbums().at(1).name, list.at(1).name);
    EXPECT_EQ(window.shownAlbums().at(1).albumIndex, 1);
}

TEST(ShowAlbum, NeverSplitsACharacterOfTwoUnits) {
    ST_ALBUMLIST list;
    ST_PERLISTRECORD album;
    // The emoji takes units 80 and 81. Cutting between them would leave half a character, so the
    // whole of it goes.
    album.name = QString(79, u'a') + QString::fromUtf8("😀") + QStringLiteral("tail");
    AddAlbum(list, album);
    RecordingWindow window;
    ShowAlbum(list, window, 0);
    EXPECT_EQ(list.at(0).name, QString(79, u'a'));
}

} // namespace
