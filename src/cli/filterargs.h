#pragma once

#include "model/albumfilter.h"

#include <QString>
#include <QStringList>

#include <vector>

// The filter's options of list, download and subscribe, as their usage lines show them.
extern const char* const filterUsage;

// Takes the filter's options out of args (--since, --until, --type, --tag, --exclude-tag,
// --min-hot, --name), leaving the rest in their order. False with the reason in error when one
// is malformed.
bool TakeFilterArgs(QStringList& args, AlbumFilter& filter, QString& error);

// Keeps of the albums those that pass the filter. False (told on stderr) when the filter reads
// a field the listing gave of no album, which would leave none for want of facts.
bool KeepPassing(const AlbumFilter& filter, const ST_ALBUMLIST& listed, std::vector<int>& albums);

// Told when the filter lets no album through; no failure.
void PrintNoneLeft();
