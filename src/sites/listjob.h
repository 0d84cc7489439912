#pragma once

#include "model/listedblog.h"
#include "model/pagefailure.h"
#include "settings/jobsettings.h"
#include "sites/source.h"

#include <QString>

struct AppState;
class JobThread;
class JobWindow;

// What a listing takes from the front-end, once, when the user asks for it.
struct ListRequest {
    Source source;
    int siteSubIndex = -1; // the choice of the sub-kind box when the window shows it
    JobSettings settings{};
    SeenMark since{};    // an update's: the listing ends where the last one began
    DateWindow window{}; // a filter's days: a listing that can keep to them asks for less
};

// "获取相册" on the window thread: requests a stop while a listing runs, otherwise clears the
// albums and starts GetListFunc on the job's thread. A stop asked through the thread's stop
// token ends the listing as the button's stop does.
void OnGetList(AppState& state, JobWindow& window, JobThread& thread, const ListRequest& request);

// The part of OnGetList before the thread starts; true when a new listing should run now.
bool PrepareListJob(AppState& state, JobWindow& window);

// The list job itself: lists the request's source, ends with listEnded. Returns why the listing
// gave not every album (None when it did, or when an update came to the post it saw before).
PageFailure GetListFunc(AppState& state, JobWindow& window, const ListRequest& request);
