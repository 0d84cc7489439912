#pragma once

#include "model/jobevents.h"

struct AppState;
struct LofterAddress;
struct ST_MORESETTINGS;
class JobWindow;

// Lists the posts of a tag through the interface, in the order the address names, each post
// once. The service stops a tag's listing near 1,000 posts; past that the listing goes on month
// by month back to the service's start. A post's pictures are read when its album downloads:
// the tag's list gives only the first.
void ListLofterTag(const LofterAddress& address, const QString& listingAddress,
                   const ST_MORESETTINGS& settings, AppState& state, JobWindow& window,
                   ListEnd& end);
