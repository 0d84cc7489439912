#pragma once

#include "settings/moresettings.h"
#include "settings/softdata.h"

// The settings a job reads, taken once when it starts: the window may change its own settings
// meanwhile, and they take effect with the next job.
struct JobSettings {
    ST_SAVEPARAM save{}; // of the listed site
    ST_DOWNPARAM down{};
    ST_MORESETTINGS more{};
};
