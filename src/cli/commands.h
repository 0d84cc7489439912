#pragma once

#include "globaloptions.h"

#include <QStringList>

// Each verb of skylark-cli: takes the arguments after the verb (the global options taken out),
// returns the exit code.
int RunSettingsCommand(const QStringList& args, const GlobalOptions& options);
int RunFetchCommand(const QStringList& args, const GlobalOptions& options);
int RunListCommand(const QStringList& args, const GlobalOptions& options);
int RunDownloadCommand(const QStringList& args, const GlobalOptions& options);
int RunSubscribeCommand(const QStringList& args, const GlobalOptions& options);
int RunSubscriptionsCommand(const QStringList& args, const GlobalOptions& options);
int RunUnsubscribeCommand(const QStringList& args, const GlobalOptions& options);
int RunUpdateCommand(const QStringList& args, const GlobalOptions& options);
