#include "clisession.h"

#include "model/controlids.h"
#include "net/cookiejar.h"
#include "settings/settingsfile.h"
#include "settings/workfolder.h"
#include "sites/listjob.h"

CliSession::CliSession() {
    state.workFolder = CurrentWorkFolder();
    LoadSettings(state.softData, state.workFolder);
    LoadCookieJar(state.workFolder);
    state.ready = true;
}

bool CliSession::listBlog(const QString& address) {
    window.setText(IDC_ADDRESS, address);
    if (PrepareListJob(state, window))
        GetListFunc(state, window);
    return state.albumList.count() > 0;
}
