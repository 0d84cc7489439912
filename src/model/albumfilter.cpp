/*
 * Decides which albums pass a user's filter, and carries the filter to and from JSON. A
 * FilterMatcher works out the day window and the comparable forms of the tags once, then tests
 * many albums; both kinds of album record go through the same private test. An album must meet
 * every condition that is set, and one whose value for a condition is unknown fails it.
 * MissingFields therefore names the conditions that no album in a list can meet for want of data.
 */
#include "model/albumfilter.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace {

// A fixed offset of 28800 seconds, so a day's bounds do not depend on the time zone of the user's
// machine.
const QTimeZone serviceZone(8 * 3600); // the service's days are China's

struct TypeNames {
    int type;
    const char* name;
    const char16_t* label;
};

// The lookups by name and by label both search this table, so a type without a row has neither.
constexpr TypeNames typeNames[] = {
    {POST_PHOTO, "photo", u"图片"},
    {POST_TEXT, "text", u"文字"},
    {POST_VIDEO, "video", u"视频"},
    {POST_ANSWER, "answer", u"问答"},
};

// The filter's tags and the album's must both pass through here to match: " Cat " and "cat" give
// the same key.
QString TagKey(const QString& tag) {
    return tag.trimmed().toCaseFolded();
}

// Midnight in the service's zone: 2024-01-01 gives 1704038400000, eight hours before midnight UTC.
qint64 DayStartMs(const QDate& day) {
    return QDateTime(day, QTime(0, 0), serviceZone).toMSecsSinceEpoch();
}

QJsonArray ToArray(const QStringList& texts) {
    return QJsonArray::fromStringList(texts);
}

QStringList ToTexts(const QJsonValue& value) {
    QStringList texts;
    for (const QJsonValue& text : value.toArray())
        texts.append(text.toString());
    return texts;
}

// A missing, non-text or invalid value means no date, so a damaged entry leaves that bound open.
std::optional<QDate> DateOf(const QJsonValue& value) {
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

bool AlbumFilter::empty() const {
    // A minimum heat of 0 still counts as a condition, since only its presence is tested.
    return !since && !until && types.isEmpty() && anyTags.isEmpty() && noTags.isEmpty() &&
           !minHeat && name.isEmpty();
}

FilterMatcher::FilterMatcher(const AlbumFilter& filter)
    : filter_(filter)
    , days_(WindowOf(filter)) {
    for (const QString& tag : filter.anyTags)
        anyTags_.insert(TagKey(tag));
    for (const QString& tag : filter.noTags)
        noTags_.insert(TagKey(tag));
}

bool FilterMatcher::carriesAny(const QStringList& tags, const QSet<QString>& keys) const {
    return std::any_of(tags.begin(), tags.end(),
                       [&keys](const QString& tag) { return keys.contains(TagKey(tag)); });
}

bool FilterMatcher::passes(const ST_PERLISTRECORD& album) const {
    return passes(album.name, album.publishTime, album.postType, album.tags, album.heat);
}

bool FilterMatcher::passes(const AlbumRow& row) const {
    return passes(row.name, row.publishTime, row.postType, row.tags, row.heat);
}

bool FilterMatcher::passes(const QString& name, qint64 publishTime, int postType,
                           const std::optional<QStringList>& tags, int heat) const {
    // Unlike tags, the name is matched with case, anywhere in the album's name.
    if (!filter_.name.isEmpty() && !name.contains(filter_.name))
        return false;
    // The window includes its start and excludes its end; a bound of 0 is open. An album without a
    // publish time fails as soon as either date is set.
    if (filter_.dated() && (publishTime <= 0 || (days_.fromMs > 0 && publishTime < days_.fromMs) ||
                            (days_.toMs > 0 && publishTime >= days_.toMs)))
        return false;
    if (!filter_.types.isEmpty() && !filter_.types.contains(postType))
        return false;
    if (!anyTags_.isEmpty() || !noTags_.isEmpty()) {
        // Absent tags are unknown and fail even a filter that only excludes tags. A known but
        // empty list passes such a filter, and fails one that asks for a tag.
        if (!tags || (!anyTags_.isEmpty() && !carriesAny(*tags, anyTags_)) ||
            carriesAny(*tags, noTags_))
            return false;
    }
    // A negative heat means unknown, so it fails even a minimum of 0.
    return !filter_.minHeat || (heat >= 0 && heat >= *filter_.minHeat);
}

QStringList MissingFields(const AlbumFilter& filter, const ST_ALBUMLIST& albums) {
    const auto none = [&albums](auto told) {
        for (int i = 0; i < albums.count(); ++i) {
            if (told(albums.at(i)))
                return false;
        }
        // An empty list is missing nothing; otherwise one album that has the value is enough for
        // the field not to be reported.
        return albums.count() > 0;
    };
    QStringList missing;
    if (filter.dated() && none([](const ST_PERLISTRECORD& a) { return a.publishTime > 0; }))
        missing << QStringLiteral("发布时间");
    if (!filter.types.isEmpty() && none([](const ST_PERLISTRECORD& a) { return a.postType > 0; }))
        missing << QStringLiteral("类型");
    if ((!filter.anyTags.isEmpty() || !filter.noTags.isEmpty()) &&
        none([](const ST_PERLISTRECORD& a) { return a.tags.has_value(); }))
        missing << QStringLiteral("标签");
    if (filter.minHeat && none([](const ST_PERLISTRECORD& a) { return a.heat >= 0; }))
        missing << QStringLiteral("热度");
    return missing;
}

DateWindow WindowOf(const AlbumFilter& filter) {
    // The last day counts in full, so the end is the start of the day after: until 2024-01-01 ends
    // where 2024-01-02 begins.
    return {filter.since ? DayStartMs(*filter.since) : 0,
            filter.until ? DayStartMs(filter.until->addDays(1)) : 0};
}

std::optional<QDate> FilterDate(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // Both checks are needed: 2024-02-30 has the right shape but is no date, and the shape holds
    // the text to full four, two and two digits.
    return shape.match(text).hasMatch() && date.isValid() ? std::optional(date) : std::nullopt;
}

int PostTypeNamed(const QString& name) {
    for (const TypeNames& names : typeNames) {
        if (name.trimmed().compare(QLatin1String(names.name), Qt::CaseInsensitive) == 0)
            return names.type;
    }
    // 0 stands for an unknown name; case and surrounding spaces do not matter, so " Photo " is
    // found.
    return 0;
}

QString PostTypeLabel(int type) {
    for (const TypeNames& names : typeNames) {
        if (names.type == type)
            return QString::fromUtf16(names.label);
    }
    return {};
}

QJsonObject FilterToJson(const AlbumFilter& filter) {
    // Conditions that are not set get no key, so an empty filter gives an empty object, and
    // FilterFromJson reads an absent key as not set.
    QJsonObject object;
    if (filter.since)
        object[u"since"] = filter.since->toString(Qt::ISODate);
    if (filter.until)
        object[u"until"] = filter.until->toString(Qt::ISODate);
    if (!filter.types.isEmpty()) {
        QJsonArray types;
        for (const int type : filter.types)
            types.append(type);
        object[u"types"] = types;
    }
    if (!filter.anyTags.isEmpty())
        object[u"tags"] = ToArray(filter.anyTags);
    if (!filter.noTags.isEmpty())
        object[u"excludeTags"] = ToArray(filter.noTags);
    if (filter.minHeat)
        object[u"minHot"] = *filter.minHeat;
    if (!filter.name.isEmpty())
        object[u"name"] = filter.name;
    return object;
}

AlbumFilter FilterFromJson(const QJsonObject& object) {
    AlbumFilter filter;
    filter.since = DateOf(object.value(u"since"));
    filter.until = DateOf(object.value(u"until"));
    for (const QJsonValue& type : object.value(u"types").toArray())
        filter.types.append(type.toInt());
    filter.anyTags = ToTexts(object.value(u"tags"));
    filter.noTags = ToTexts(object.value(u"excludeTags"));
    // The type is checked first because toInt gives 0 for an absent value, which would set a
    // minimum nobody asked for.
    if (object.value(u"minHot").isDouble())
        filter.minHeat = object.value(u"minHot").toInt();
    filter.name = object.value(u"name").toString();
    return filter;
}
