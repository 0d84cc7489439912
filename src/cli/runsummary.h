#pragma once

#include "progresswindow.h"

#include "model/albumlist.h"
#include "model/jobevents.h"

// The run's end on stderr: what failed, album by album.
void PrintSummary(const DownloadTally& tally, const ProgressWindow& window,
                  const ST_ALBUMLIST& albums);
