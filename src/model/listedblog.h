#pragma once

#include "model/albumlist.h"

#include <QString>

// What a listing found: the blog's names and its albums. The list job writes it while it runs;
// afterwards the window and the download run read it.
struct ListedBlog {
    int siteIndex = 0;
    int siteSubIndex = -1;
    QString blogFolder;
    QString blogSubFolder;
    QString blogId;
    ST_ALBUMLIST albumList;
};
