#pragma once

#include "model/pagefailure.h"

#include <QString>

struct AppState;
class JobWindow;

// Reads the blog's archive and adds one album per post. blogAddress ends with a separator.
// Returns why the service's pages stopped the listing early (None when they did not).
PageFailure ListLofterArchive(const QString& blogAddress, AppState& state, JobWindow& window);
