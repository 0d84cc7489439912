/*
 * Checks how the album list gives each record a name that is unique within the list, and so fit
 * for a folder. AddAlbum cleans the name, appends a counter when the result is taken and stores a
 * copy; RenameAlbum and ClearAlbums must keep the set of taken names in step with the records. A
 * name left behind in that set would show up here as a counter that is too high.
 */
#include "model/albumlist.h"

#include "support/qstringprinter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

ST_PERLISTRECORD Album(const QString& name) {
    ST_PERLISTRECORD record;
    record.name = name;
    return record;
}

QStringList Names(const ST_ALBUMLIST& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.at(i).name;
    return names;
}

void AddAll(ST_ALBUMLIST& list, const QStringList& names) {
    for (const QString& name : names)
        AddAlbum(list, Album(name));
}

// The counter is added to the name as it was given. The fourth album is itself called "A (1)",
// which the second already took, so it becomes "A (1) (1)" and not "A (3)".
TEST(AddAlbum, numbersRepeatedNamesFromTheCleanedName) {
    ST_ALBUMLIST list;
    AddAll(list, {"A", "A", "A", "A (1)"});
    EXPECT_EQ(Names(list), QStringList({"A", "A (1)", "A (2)", "A (1) (1)"}));
}

TEST(AddAlbum, comparesNamesCaseSensitively) {
    ST_ALBUMLIST list;
    AddAll(list, {"A", "a"});
    EXPECT_EQ(Names(list), QStringList({"A", "a"}));
}

// "A (2)" is taken from the start, so the counter for "A" goes from 1 straight to 3.
TEST(AddAlbum, skipsCountersThatAreAlreadyNames) {
    ST_ALBUMLIST list;
    AddAll(list, {"A (2)", "A", "A", "A", "A"});
    EXPECT_EQ(Names(list), QStringList({"A (2)", "A", "A (1)", "A (3)", "A (4)"}));
}

// "a/b" loses its slash and "  ab " its outer spaces, so both collide with "ab"; "a&amp;b" is
// decoded first and collides with "a&b".
TEST(AddAlbum, comparesCleanedNames) {
    ST_ALBUMLIST list;
    AddAll(list, {"a/b", "ab", "  ab ", "a&amp;b", "a&b"});
    EXPECT_EQ(Names(list), QStringList({"ab", "ab (1)", "ab (2)", "a&b", "a&b (1)"}));
}

TEST(AddAlbum, namesAnIllegalOnlyNameByTheLocalTimeAndKeepsItUnique) {
    ST_ALBUMLIST list;
    AddAll(list, {"???", "???"});
    const QRegularExpression time(QStringLiteral("^\\d{14}$"));
    EXPECT_TRUE(time.match(list.at(0).name).hasMatch()) << list.at(0).name.toStdString();
    // The second may fall into the next second; within the same second it is numbered.
    const QString second = list.at(1).name;
    EXPECT_TRUE(time.match(second).hasMatch() || second == list.at(0).name + " (1)")
        << second.toStdString();
    EXPECT_NE(second, list.at(0).name);
}

TEST(AddAlbum, copiesTheTemplateAndSetsPositionAndThumbnail) {
    ST_ALBUMLIST list;
    AddAll(list, {"first", "second"});
    ST_PERLISTRECORD templ = Album("third");
    templ.pageUrl = "http://x.lofter.com/post/1";
    templ.coverUrl = "cover";
    templ.extraText1 = "e1";
    templ.extraText2 = "e2";
    templ.picCount = 7;
    templ.accessFlags = 4;
    templ.rating = 3;
    templ.extraNumber = 9;
    templ.listIndex = 42;

    // The return value is the new count, so the added album sits at that value minus one.
    EXPECT_EQ(AddAlbum(list, templ), 3u);
    const ST_PERLISTRECORD& added = list.at(2);
    EXPECT_EQ(added.pageUrl, templ.pageUrl);
    EXPECT_EQ(added.coverUrl, templ.coverUrl);
    EXPECT_EQ(added.extraText1, templ.extraText1);
    EXPECT_EQ(added.extraText2, templ.extraText2);
    EXPECT_EQ(added.picCount, 7);
    EXPECT_EQ(added.accessFlags, 4);
    EXPECT_EQ(added.rating, 3);
    EXPECT_EQ(added.extraNumber, 9);
    EXPECT_EQ(added.listIndex, 2);
    EXPECT_EQ(templ.listIndex, 42) << "the template belongs to the caller";
}

// The first album keeps the bare title, so 20000 albums end at the counter 19999.
TEST(AddAlbum, manySameTitlesAllGetUniqueNames) {
    constexpr int kCount = 20000;
    ST_ALBUMLIST list;
    for (int i = 0; i < kCount; ++i)
        AddAlbum(list, Album("同一个标题"));

    const QStringList names = Names(list);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), kCount);
    EXPECT_EQ(names.first(), "同一个标题");
    EXPECT_EQ(names.last(), "同一个标题 (19999)");
}

TEST(ClearAlbums, emptiesTheListAndForgetsTheNames) {
    ST_ALBUMLIST list;
    AddAll(list, {"A", "A"});
    ClearAlbums(list);
    EXPECT_EQ(list.count(), 0);

    AddAll(list, {"A", "A"});
    EXPECT_EQ(Names(list), QStringList({"A", "A (1)"}));
    EXPECT_EQ(list.at(1).listIndex, 1);
}

TEST(RenameAlbum, freesTheOldNameAndTakesTheNewOne) {
    ST_ALBUMLIST list;
    AddAll(list, {"A", "A", "A"});
    // Takes "B" and gives back "A (1)". The next "A" fills that gap, "B" has to become "B (1)",
    // and the last "A" finds 1 and 2 taken and gets 3.
    RenameAlbum(list, 1, "B");
    AddAll(list, {"A", "B", "A"});
    // "A (1)" is free again, as a count from 1 would find.
    EXPECT_EQ(Names(list), QStringList({"A", "B", "A (2)", "A (1)", "B (1)", "A (3)"}));
}

TEST(RenameAlbum, twoAlbumsCutToTheSameNameKeepApartFolders) {
    ST_ALBUMLIST list;
    AddAll(list, {"X1", "X2"});
    RenameAlbum(list, 0, "X");
    RenameAlbum(list, 1, "X");
    EXPECT_EQ(Names(list), QStringList({"X", "X (1)"}));

    // Once the first album is "Y", plain "X" is free again, although "X (1)" is still in use.
    RenameAlbum(list, 0, "Y");
    AddAlbum(list, Album("X"));
    EXPECT_EQ(list.at(2).name, "X");
}

} // namespace
