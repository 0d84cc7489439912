#pragma once

#include "model/albumlist.h"

#include <QString>

// Where an update's listing stops: at the newest post the last update saw, or for a collection,
// whose new posts come last, past the posts it held. Empty: the source is listed whole.
struct SeenMark {
    QString newestPermalink{};
    qint64 newestTime = 0; // milliseconds since 1970; 0 when unknown
    int postCount = -1;    // a collection's; -1 when unknown

    bool empty() const { return newestPermalink.isEmpty() && postCount < 0; }
};

// The days a filter wants, in milliseconds since 1970: from fromMs, up to (not including)
// toMs; 0 for an open end. A listing may keep to them to ask the service for less.
struct DateWindow {
    qint64 fromMs = 0;
    qint64 toMs = 0;

    bool open() const { return fromMs == 0 && toMs == 0; }
};

// What a listing tells of its source as a whole, for a book of its posts.
struct SourceFacts {
    bool authorsOrder = false; // a collection: its posts come in the order its author gave
    QString title;             // the collection's name, the tag, the blog's title
    QString identifier;        // the same for every listing of the source
    QString author;            // a collection's
    QString description;       // a collection's
    QStringList tags;          // a collection's, or the tag listed
    QString coverUrl;          // a collection's cover picture
};

// What a listing found: the blog's names and its albums. The list job writes it while it runs;
// afterwards the window and the download run read it.
struct ListedBlog {
    int siteIndex = 0;
    int siteSubIndex = -1;
    QString blogFolder;
    QString blogSubFolder;
    QString blogId;
    ST_ALBUMLIST albumList;

    SeenMark stopAt{};   // the update's, given to the listing
    DateWindow window{}; // the days a filter wants, given to the listing
    // The listing came to stopAt's post, or past the window's start, and ended there.
    bool reachedStop = false;
    int postCount = -1; // how many posts the service says a collection holds
    SourceFacts source{};
};
