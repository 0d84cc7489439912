/*
 * Prints the settings in force for LOFTER as "name: value" lines on stdout. The session has to be
 * opened before anything is read, since the values come from its state.
 */
#include "commands.h"

#include "clisession.h"

#include <QTextStream>

#include <cstdio>

namespace {

// The parameter has the type of recentUrls, and recentPaths has to share it to be printed here as
// well. Each of the RECENT_COUNT entries gets a line, so the number in brackets is the entry's own
// index.
void PrintRecentList(QTextStream& out, const char* name,
                     const decltype(ST_SOFTDATA::recentUrls)& entries) {
    for (int i = 0; i < RECENT_COUNT; ++i)
        out << name << '[' << i << "]: " << FieldText(entries[i]) << '\n';
}

} // namespace

// Loads the settings as every verb does (the first run creates "soft.dat", and what loading
// found goes to stderr) and prints LOFTER's records, as the global options change them for the
// run, and the recent lists.
int RunSettingsCommand(const QStringList& args, const GlobalOptions& options) {
    if (!args.isEmpty()) {
        QTextStream(stderr) << "usage: skylark-cli settings\n";
        return 2;
    }
    CliSession session;
    if (!session.open(options))
        return EXIT_USAGE;
    // These are references into the session's state, so session has to outlive the printing.
    const ST_SOFTDATA& data = session.state.softData;
    const ST_DOWNPARAM& down = data.downParams[SITE_LOFTER];
    const ST_SAVEPARAM& save = data.saveParams[SITE_LOFTER];
    QTextStream out(stdout);
    // The option bits are padded to four hexadecimal digits, so 42 prints as 0x002a; a longer
    // value is not cut. The int() casts make the fields print as numbers whatever their own type,
    // where a char-sized one could come out as a character.
    out << "threadCount: " << down.threadCount << '\n'
        << "timeoutSec: " << down.timeoutSec << '\n'
        << "minSizeK: " << down.minSizeK << '\n'
        << "maxSizeK: " << down.maxSizeK << '\n'
        << "options: 0x" << QString::number(save.options, 16).rightJustified(4, u'0') << '\n'
        << "nameBase: " << int(save.nameBase) << '\n'
        << "albumFolderMode: " << int(save.albumFolderMode) << '\n'
        << "filePrefix: " << FieldText(save.filePrefix) << '\n'
        << "fileSuffix: " << FieldText(save.fileSuffix) << '\n'
        << "replaceFrom: " << FieldText(save.replaceFrom) << '\n'
        << "replaceTo: " << FieldText(save.replaceTo) << '\n'
        << "albumPrefix: " << FieldText(save.albumPrefix) << '\n'
        << "albumSuffix: " << FieldText(save.albumSuffix) << '\n'
        << "pageIntervalMs: " << session.state.moreSettings.pageIntervalMs << '\n'
        << "apiIntervalMs: " << session.state.moreSettings.apiIntervalMs << '\n'
        << "pauseAfterRead: " << int(session.state.moreSettings.pauseAfterRead) << '\n'
        << "limitRateKBps: " << session.state.moreSettings.limitRateKBps << '\n'
        << "saveText: " << int(session.state.moreSettings.saveText) << '\n'
        << "epub: " << int(session.state.moreSettings.makeBook) << '\n';
    PrintRecentList(out, "recentUrls", data.recentUrls);
    PrintRecentList(out, "recentPaths", data.recentPaths);
    return 0;
}
