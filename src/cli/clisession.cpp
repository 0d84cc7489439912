#include "clisession.h"

#include "cliworkfolder.h"
#include "settings/moresettings.h"
#include "settings/settingsfile.h"
#include "sites/listjob.h"

#include <QTextStream>

#include <cstdio>

bool CliSession::open(const GlobalOptions& options) {
    const std::optional<QString> workFolder = OpenWorkFolder(options);
    if (!workFolder)
        return false;
    state.workFolder = *workFolder;
    const QString settingsNotice = LoadSettings(state.softData, state.workFolder);
    if (!settingsNotice.isEmpty())
        QTextStream(stderr) << "skylark-cli: " << settingsNotice << Qt::endl;
    state.moreSettings = LoadMoreSettings(state.workFolder);
    useSettings(options);
    state.ready = true;
    return true;
}

bool CliSession::start(const GlobalOptions& options) {
    return open(options) && LoadCookies(state.workFolder, options);
}

void CliSession::useSettings(const GlobalOptions& options) {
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

PageFailure CliSession::listBlog(const QString& address, bool likes) {
    if (!PrepareListJob(state, window))
        return PageFailure::None;
    return GetListFunc(state, window,
                       {.address = address, .likes = likes, .settings = state.jobSettings()});
}
