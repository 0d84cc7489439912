#pragma once

#include "globaloptions.h"

#include <QString>

#include <optional>

// The work folder of this run, ending with "/": --work-folder DIR (relative to the current
// folder, created when missing), else the build's own folder. A problem goes to stderr; empty
// when DIR cannot be used, since the user asked for that folder and no other.
std::optional<QString> OpenWorkFolder(const GlobalOptions& options);
