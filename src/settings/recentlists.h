#pragma once

#include "settings/softdata.h"

#include <QString>
#include <QStringList>

// List numbers of the two recent lists of the settings block.
enum : int {
    RECENT_URLS = 0,
    RECENT_PATHS = 1,
};

// Puts the text at the head of the list, pushing the oldest entry out. False, with nothing
// changed, for an unknown list, an empty text, one too long to store whole, or one the list
// already holds in any letter case.
bool AddRecent(ST_SOFTDATA& data, const QString& text, int list);

// The non-empty entries of the list, newest first; nothing for an unknown list.
QStringList RecentEntries(const ST_SOFTDATA& data, int list);
