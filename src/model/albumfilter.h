#pragma once

#include "model/albumlist.h"
#include "model/albumrow.h"
#include "model/listedblog.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// The post types as the service numbers them.
enum ListedPostType : int { POST_TEXT = 1, POST_PHOTO = 2, POST_VIDEO = 4, POST_ANSWER = 5 };

// Which of the listed albums a user wants. Every field left empty lets every album through;
// an album must pass every field that is set.
struct AlbumFilter {
    std::optional<QDate> since; // published on or after, China time
    std::optional<QDate> until; // published on or before
    QList<int> types;           // one of these post types
    QStringList anyTags;        // carries at least one of these tags
    QStringList noTags;         // carries none of these tags
    std::optional<int> minHeat; // the heat shown on the post, at least
    QString name;               // the keyword of "筛选": the album's name holds it

    bool empty() const;
    bool dated() const { return since || until; }
};

// The filter made ready to judge many albums. Tags match whole, ignoring case and surrounding
// spaces. An album whose listing did not tell a field the filter reads does not pass it.
class FilterMatcher {
  public:
    explicit FilterMatcher(const AlbumFilter& filter);
    bool passes(const ST_PERLISTRECORD& album) const;
    bool passes(const AlbumRow& row) const;

  private:
    bool carriesAny(const QStringList& tags, const QSet<QString>& keys) const;
    bool passes(const QString& name, qint64 publishTime, int postType,
                const std::optional<QStringList>& tags, int heat) const;

    const AlbumFilter filter_;
    const DateWindow days_;
    QSet<QString> anyTags_, noTags_;
};

// The fields the filter reads that none of the albums' listing told ("发布时间", "类型",
// "标签", "热度"): a filter on them would hide every album for want of facts.
QStringList MissingFields(const AlbumFilter& filter, const ST_ALBUMLIST& albums);

// The filter's days, China time: from the start of since up to the start of the day after
// until.
DateWindow WindowOf(const AlbumFilter& filter);

// A day as a filter takes it, "YYYY-MM-DD" and a date of the calendar; nullopt otherwise.
std::optional<QDate> FilterDate(const QString& text);

// A post type by its name on the command line ("photo", "text", "video", "answer"); 0 for none.
int PostTypeNamed(const QString& name);
QString PostTypeLabel(int type); // "图片", "文字", "视频", "问答"; empty for an unknown type

// The filter as a subscription keeps it.
QJsonObject FilterToJson(const AlbumFilter& filter);
AlbumFilter FilterFromJson(const QJsonObject& object);
