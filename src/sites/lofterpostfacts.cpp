#include "sites/lofterpostfacts.h"

#include "sites/interfacepost.h"
#include "sites/lofterpostpage.h"

std::optional<PostFacts> LofterPostPageFacts(const QString& page) {
    const QJsonObject data = InitialPostData(page);
    const QJsonObject view = data.value(QLatin1String("postView")).toObject();
    if (view.isEmpty())
        return std::nullopt;
    PostFacts facts;
    facts.postType = view.value(QLatin1String("type")).toInt();
    facts.tags = TagsOf(view);
    facts.heat = HeatOf(view.value(QLatin1String("postCount")).toObject());
    // As in a tag's list, the counts may sit beside the post rather than in it.
    if (facts.heat < 0)
        facts.heat = HeatOf(data.value(QLatin1String("postCount")).toObject());
    return facts;
}
