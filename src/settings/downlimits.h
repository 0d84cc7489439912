#pragma once

#include "settings/softdata.h"

#include <QStringList>

// The limits of the download settings, as the settings dialog accepts them.
inline constexpr uint16_t THREADS_MIN = 1;
inline constexpr uint16_t THREADS_MAX = 15;
inline constexpr uint16_t TIMEOUT_MIN_SEC = 10;
// A read that waits longer than an hour for the next bytes has hung.
inline constexpr uint16_t TIMEOUT_MAX_SEC = 3600;

// What a first run sets, and what a value out of its limits goes back to.
inline constexpr uint16_t THREADS_DEFAULT = 5;
inline constexpr uint16_t TIMEOUT_DEFAULT_SEC = 30;

// Brings every site's download record within the limits the download settings hold them to;
// returns the changes to LOFTER's record, the one in use, in the user's words.
QStringList ApplyDownLimits(ST_SOFTDATA& data);
