#pragma once

#include "model/jobevents.h"

struct AppState;
struct LofterAddress;
struct ST_MORESETTINGS;
class JobWindow;

// Lists the posts of a collection through the interface in the collection's order, with their
// pictures: its albums need no call of their own.
void ListLofterCollection(const LofterAddress& address, const QString& listingAddress,
                          const ST_MORESETTINGS& settings, AppState& state, JobWindow& window,
                          ListEnd& end);
