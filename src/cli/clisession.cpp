/*
 * Prepares the state that a command-line run works with, then lists sources with it. open must
 * succeed before anything is listed, since it fills in the work folder, the settings and the site;
 * start adds cookies and the recording of replies. The options of the command line are laid over
 * the loaded settings in memory.
 */
#include "clisession.h"

#include "cliworkfolder.h"
#include "net/replyrecorder.h"
#include "settings/moresettings.h"
#include "settings/recentlists.h"
#include "settings/settingsfile.h"
#include "sites/listjob.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

bool CliSession::open(const GlobalOptions& options) {
    const std::optional<QString> workFolder = OpenWorkFolder(options);
    if (!workFolder)
        return false;
    state.workFolder = *workFolder;
    const QString settingsNotice = LoadSettings(state.softData, state.workFolder);
    // A notice from loading is only reported; the session goes on with the settings it has.
    if (!settingsNotice.isEmpty())
        QTextStream(stderr) << "skylark-cli: " << settingsNotice << Qt::endl;
    state.moreSettings = LoadMoreSettings(state.workFolder);
    useSettings(options);
    // The settings of the one site the command line lists, before any listing says so.
    state.listed.siteIndex = SITE_LOFTER;
    state.ready = true;
    return true;
}

bool CliSession::start(const GlobalOptions& options) {
    // The order matters: LoadCookies needs the work folder that open sets, and the first step that
    // fails skips the rest.
    return open(options) && LoadCookies(state.workFolder, options) && keepReplies(options);
}

bool CliSession::keepReplies(const GlobalOptions& options) {
    if (options.repliesFolder.isEmpty())
        return true;
    const QString folder = QFileInfo(options.repliesFolder).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "skylark-cli: cannot make the folder " << folder
                            << " for --save-replies\n";
        return false;
    }
    KeepRepliesIn(folder);
    return true;
}

void CliSession::useSettings(const GlobalOptions& options) {
    // The presence of a value is tested, not the value, so an explicit 0 also replaces the stored
    // setting. The two plain switches work one way: noReadPause can only turn the pause off,
    // saveText can only turn saving on.
    if (options.pageIntervalMs)
        state.moreSettings.pageIntervalMs = *options.pageIntervalMs;
    if (options.apiIntervalMs)
        state.moreSettings.apiIntervalMs = *options.apiIntervalMs;
    if (options.listSource)
        state.moreSettings.listSource = *options.listSource;
    if (options.limitRateKBps)
        state.moreSettings.limitRateKBps = *options.limitRateKBps;
    if (options.noReadPause)
        state.moreSettings.pauseAfterRead = false;
    if (options.saveText)
        state.moreSettings.saveText = true;
}

PageFailure CliSession::list(const Source& source, const SeenMark& since, const DateWindow& days) {
    if (!PrepareListJob(state, window))
        return PageFailure::None;
    const PageFailure failure = GetListFunc(
        state, window,
        {.source = source, .settings = state.jobSettings(), .since = since, .window = days});
    // Decided by the albums found and not by failure, so a listing that ended early still counts.
    if (state.listed.albumList.count() > 0)
        RememberRecent(state, source.address, RECENT_URLS);
    return failure;
}

PageFailure CliSession::listBlog(const QString& address, bool likes, const DateWindow& window) {
    return list(ReadSource(address, likes), {}, window);
}
