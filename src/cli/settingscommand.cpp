#include "commands.h"

int RunSettingsCommand(const QStringList&) { return 1; }
