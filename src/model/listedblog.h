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

// What a listing found: the blog's names and its albums. The list job writes it while it runs;
// afterwards the window and the download run read it.
struct ListedBlog {
    int siteIndex = 0;
    int siteSubIndex = -1;
    QString blogFolder;
    QString blogSubFolder;
    QString blogId;
    ST_ALBUMLIST albumList;

    SeenMark stopAt{};        // the update's, given to the listing
    bool reachedSeen = false; // the listing came to stopAt's post and ended there
    int postCount = -1;       // how many posts the service says a collection holds
};
