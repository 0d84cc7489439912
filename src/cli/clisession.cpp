#include "clisession.h"

#include "model/controlids.h"
#include "settings/moresettings.h"
#include "settings/settingsfile.h"
#include "settings/workfolder.h"
#include "sites/listjob.h"

CliSession::CliSession() {
    state.workFolder = CurrentWorkFolder();
    LoadSettings(state.softData, state.workFolder);
    state.moreSettings = LoadMoreSettings(state.workFolder);
    state.ready = true;
}

bool CliSession::start(const GlobalOptions& options) {
    if (options.pageIntervalMs)
        state.moreSettings.pageIntervalMs = *options.pageIntervalMs;
    return LoadCookies(state.workFolder, options);
}

PageFailure CliSession::listBlog(const QString& address) {
    window.setText(IDC_ADDRESS, address);
    return PrepareListJob(state, window) ? GetListFunc(state, window) : PageFailure::None;
}
