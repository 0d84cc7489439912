#pragma once

#include "model/albumfilter.h"
#include "model/listedblog.h"
#include "sites/source.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// What the last update of a subscription came to.
struct UpdateOutcome {
    int newPosts = 0;
    int pictures = 0;       // saved, or listed for another download manager
    int failedPictures = 0; // not saved
    QString failure{};      // what failed; empty when the update went through
    bool gone = false;      // the service says the source no longer exists
};

// A source the user follows: what to list, where its albums go, and how far the last update
// came.
struct Subscription {
    QString address;
    Source::Kind kind = Source::Blog; // Blog, Tag, Collection, BlogLikes or MyLikes
    QString name;                     // the blog's nickname, the tag, the collection's name
    QString saveTo;                   // the folder its albums go into, ending with "/"
    QDateTime added{};
    QDateTime updated{}; // invalid until the first update
    SeenMark seen{};
    AlbumFilter filter{}; // what of the new posts each update takes
    UpdateOutcome last{};
    // The entry as the file gave it: what a newer program wrote beside it stays.
    QJsonObject stored{};
};

// A new subscription of the source; false with the reason when it cannot be followed.
bool SubscriptionOf(const Source& source, const QString& saveTo, Subscription& subscription,
                    QString& error);

// What an update lists: the source from its address, a tag from its newest post.
Source SourceOf(const Subscription& subscription);

// The kind as the file names it ("blog", "tag", ...) and as the window shows it ("博客", ...).
QString KindKey(Source::Kind kind);
Source::Kind KindOfKey(const QString& key); // None when the key names no kind
QString KindLabel(Source::Kind kind);

// When the last update ran, in local time ("2026-12-18 09:30"); empty before the first.
QString UpdatedText(const Subscription& subscription);

// The last update's outcome in a few words, as the window's 结果 column shows it.
QString OutcomeText(const Subscription& subscription);
