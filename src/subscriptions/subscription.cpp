/*
 * Builds subscriptions from sources and back, and puts their kind and last update into words.
 * SubscriptionOf stores the address and kind rather than the parsed source, and SourceOf parses
 * that address again for each update. One table serves the lookups between kinds, file keys and
 * labels.
 */
#include "subscriptions/subscription.h"

#include <QUrl>

namespace {

struct KindNames {
    Source::Kind kind;
    const char* key;
    const char16_t* label;
};

// Post and None have no row, so KindKey and KindLabel give an empty string for them. The keys are
// what the file stores: changing one makes existing entries unreadable.
constexpr KindNames kindNames[] = {
    {Source::Blog, "blog", u"博客"},
    {Source::Tag, "tag", u"标签"},
    {Source::Collection, "collection", u"合集"},
    {Source::BlogLikes, "likes", u"博客的喜欢"},
    {Source::MyLikes, "mylikes", u"我的喜欢"},
};

// A name until the first update reads the source's own.
QString FirstName(const Source& source) {
    switch (source.kind) {
    case Source::Tag:
        return source.named.tag;
    case Source::Collection:
        return QStringLiteral("合集%1").arg(source.named.collectionId);
    case Source::MyLikes:
        return QStringLiteral("我的喜欢");
    default:
        break;
    }
    const QUrl url(source.blogAddress.chopped(1));
    const QString word = url.path().section(u'/', 1, 1);
    return word.isEmpty() ? url.host().section(u'.', 0, 0) : word;
}

} // namespace

bool SubscriptionOf(const Source& source, const QString& saveTo, Subscription& subscription,
                    QString& error) {
    if (source.kind == Source::None) {
        error = source.problem;
        return false;
    }
    if (source.kind == Source::Post) {
        error = QStringLiteral("一篇文章没有新的内容可以更新：请订阅它的博客。");
        return false;
    }
    // Reset only after the refusals, so a refused source leaves the caller's subscription as it
    // was.
    subscription = {};
    subscription.address = source.address;
    subscription.kind = source.kind;
    subscription.name = FirstName(source);
    subscription.saveTo = saveTo.endsWith(u'/') ? saveTo : saveTo + u'/';
    subscription.added = QDateTime::currentDateTimeUtc();
    return true;
}

Source SourceOf(const Subscription& subscription) {
    // The stored kind has to say whether likes are meant, because a blog and its likes can have
    // the same address.
    Source source = ReadSource(subscription.address, subscription.kind == Source::BlogLikes);
    // A tag's newest posts come first only in the order by time.
    if (source.kind == Source::Tag)
        source.named.order = QStringLiteral("new");
    return source;
}

QString KindKey(Source::Kind kind) {
    for (const KindNames& names : kindNames) {
        if (names.kind == kind)
            return QLatin1String(names.key);
    }
    return {};
}

Source::Kind KindOfKey(const QString& key) {
    for (const KindNames& names : kindNames) {
        if (key == QLatin1String(names.key))
            return names.kind;
    }
    return Source::None;
}

QString KindLabel(Source::Kind kind) {
    for (const KindNames& names : kindNames) {
        if (names.kind == kind)
            return QString::fromUtf16(names.label);
    }
    return {};
}

QString UpdatedText(const Subscription& subscription) {
    const QDateTime& time = subscription.updated;
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QString();
}

QString OutcomeText(const Subscription& subscription) {
    const UpdateOutcome& last = subscription.last;
    // Tested before the failure: without a valid update time, the text says "not updated" whatever
    // last holds.
    if (!subscription.updated.isValid())
        return QStringLiteral("未更新");
    if (!last.failure.isEmpty())
        return last.failure;
    return QStringLiteral("完成，图片%1张").arg(last.pictures);
}
