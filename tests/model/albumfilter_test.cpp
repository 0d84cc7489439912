/*
 * Checks how an album filter decides which albums pass, which of its fields a listing cannot
 * answer, and whether it survives being stored as JSON. The helpers build album records and
 * date-only filters, and FilterMatcher or MissingFields then judges them. A time or type of 0,
 * tags of std::nullopt and a heat of -1 mean that the listing did not tell the value; an empty tag
 * list is a known answer, "no tags".
 */
#include "model/albumfilter.h"
#include "support/qstringprinter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The offset in the string fixes the instant, and toTimeZone changes only the zone it is expressed
// in. So 2024-03-01T00:00:00+08:00 gives the milliseconds of 2024-02-29T16:00:00 UTC.
qint64 ChinaTime(const char* when) {
    return QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)
        .toTimeZone(QTimeZone(8 * 3600))
        .toMSecsSinceEpoch();
}

ST_PERLISTRECORD Album(const char* name, qint64 time, int type, std::optional<QStringList> tags,
                       int heat) {
    ST_PERLISTRECORD album;
    album.name = QString::fromUtf8(name);
    album.publishTime = time;
    album.postType = type;
    album.tags = std::move(tags);
    album.heat = heat;
    return album;
}

// A null argument leaves that end of the range open.
AlbumFilter Dates(const char* since, const char* until) {
    AlbumFilter filter;
    if (since)
        filter.since = QDate::fromString(QString::fromLatin1(since), Qt::ISODate);
    if (until)
        filter.until = QDate::fromString(QString::fromLatin1(until), Qt::ISODate);
    return filter;
}

TEST(AlbumFilter, EachFieldAloneAndTogether) {
    // Midnight at the start of 2024-03-01 in China is still February in UTC.
    const ST_PERLISTRECORD march = Album("春日 樱花", ChinaTime("2024-03-01T00:00:00+08:00"),
                                         POST_PHOTO, QStringList{" 樱花 ", "Cat"}, 120);
    const ST_PERLISTRECORD lastOfFebruary =
        Album("冬", ChinaTime("2024-02-29T23:59:59+08:00"), POST_TEXT, QStringList{}, 0);
    // Tells nothing at all, so each filter that sets a field must reject it, even the one that
    // only excludes a tag.
    const ST_PERLISTRECORD unknown = Album("无", 0, 0, std::nullopt, -1);

    AlbumFilter tagged;
    tagged.anyTags = {"cat", "狗"};
    AlbumFilter excluded;
    excluded.noTags = {"樱花"};
    AlbumFilter photos;
    photos.types = {POST_PHOTO, POST_VIDEO};
    AlbumFilter hot;
    hot.minHeat = 100;
    AlbumFilter named;
    named.name = "樱花";
    // Every field sits at or near its limit for the March album: its heat is exactly 120, and its
    // tag "Cat" differs from "CAT" in case.
    AlbumFilter all = Dates("2024-03-01", "2024-03-31");
    all.anyTags = {"CAT"};
    all.noTags = {"狗"};
    all.types = {POST_PHOTO};
    all.minHeat = 120;
    all.name = "春日";

    const struct {
        const char* what;
        AlbumFilter filter;
        bool march, february, unknown;
    } cases[] = {
        {"no filter", {}, true, true, true},
        {"from March", Dates("2024-03-01", nullptr), true, false, false},
        {"up to February", Dates(nullptr, "2024-02-29"), false, true, false},
        {"one day", Dates("2024-02-29", "2024-02-29"), false, true, false},
        {"a tag, whatever its case and spaces", tagged, true, false, false},
        {"an excluded tag; no tags carry none", excluded, false, true, false},
        {"post types", photos, true, false, false},
        {"a heat of at least 100", hot, true, false, false},
        {"a keyword in the name", named, true, false, false},
        {"every field at once", all, true, false, false},
    };
    // Both date limits are inclusive and count whole days in China: "one day" still passes
    // 23:59:59 on 2024-02-29.
    for (const auto& test : cases) {
        const FilterMatcher matcher(test.filter);
        EXPECT_EQ(matcher.passes(march), test.march) << test.what;
        EXPECT_EQ(matcher.passes(lastOfFebruary), test.february) << test.what;
        EXPECT_EQ(matcher.passes(unknown), test.unknown) << test.what;
    }
}

// A listing that told no album's tags or heat (the web archive before the post pages) would
// have every album hidden by a filter on them: the fields are named instead.
TEST(AlbumFilter, NamesTheFieldsNoAlbumTells) {
    ST_ALBUMLIST archive;
    AddAlbum(archive, Album("甲", ChinaTime("2024-01-01T12:00:00+08:00"), 0, std::nullopt, -1));
    AddAlbum(archive, Album("乙", ChinaTime("2024-01-02T12:00:00+08:00"), 0, std::nullopt, -1));
    AlbumFilter filter = Dates("2024-01-02", nullptr);
    filter.anyTags = {"x"};
    filter.minHeat = 1;
    filter.types = {POST_PHOTO};
    // The names come in a fixed order, not in the order the filter was filled. The date is not
    // among them, because both albums tell their time.
    EXPECT_EQ(MissingFields(filter, archive), QStringList({"类型", "标签", "热度"}));
    filter = Dates("2024-01-02", nullptr);
    EXPECT_TRUE(MissingFields(filter, archive).isEmpty());
    const FilterMatcher matcher(filter);
    EXPECT_FALSE(matcher.passes(archive.at(0)));
    EXPECT_TRUE(matcher.passes(archive.at(1)));
}

TEST(AlbumFilter, ASubscriptionKeepsItWhole) {
    AlbumFilter filter = Dates("2024-01-02", "2024-12-31");
    filter.types = {POST_PHOTO, POST_ANSWER};
    filter.anyTags = {"甲", "乙"};
    // A long tag must come back uncut.
    filter.noTags = {QString(500, u'长')};
    filter.minHeat = 0;
    filter.name = "词";
    const AlbumFilter read = FilterFromJson(FilterToJson(filter));
    EXPECT_EQ(read.since, filter.since);
    EXPECT_EQ(read.until, filter.until);
    EXPECT_EQ(read.types, filter.types);
    EXPECT_EQ(read.anyTags, filter.anyTags);
    EXPECT_EQ(read.noTags, filter.noTags);
    EXPECT_EQ(read.minHeat, filter.minHeat);
    EXPECT_EQ(read.name, filter.name);
    EXPECT_TRUE(FilterFromJson({}).empty());
}

} // namespace
