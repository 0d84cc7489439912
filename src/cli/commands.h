#pragma once

#include <QStringList>

// Each verb of skylark-cli: takes the arguments after the verb, returns the exit code.
int RunSettingsCommand(const QStringList& args);
int RunFetchCommand(const QStringList& args);
int RunListCommand(const QStringList& args);
int RunDownloadCommand(const QStringList& args);
