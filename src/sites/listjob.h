#pragma once

#include "model/pagefailure.h"

struct AppState;
class JobWindow;

// "获取相册" on the window thread: requests a stop while a listing runs, otherwise clears the
// albums and starts GetListFunc on a thread of its own.
void OnGetList(AppState& state, JobWindow& window);

// The part of OnGetList before the thread starts; true when a new listing should run now.
bool PrepareListJob(AppState& state, JobWindow& window);

// The list job itself: reads the address box, lists the blog, reports the album count.
// Returns why the service's pages ended the listing early (None when they did not).
PageFailure GetListFunc(AppState& state, JobWindow& window);

void BeginListUi(AppState& state, JobWindow& window);
void EndListUi(AppState& state, JobWindow& window);
