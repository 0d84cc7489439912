#include "sites/listjob.h"

#include "model/appstate.h"
#include "model/controlids.h"
#include "model/filename.h"
#include "model/jobwindow.h"
#include "model/textutils.h"
#include "settings/extsettings.h"
#include "settings/recentlists.h"
#include "settings/softdata.h"
#include "sites/listmessages.h"
#include "sites/lofterapp.h"
#include "sites/lofterarchive.h"
#include "sites/siterecognition.h"

#include <system_error>
#include <thread>

namespace {

// Controls that could start another job or touch the albums while a listing runs.
constexpr int listLockedControls[] = {IDC_SITE,      IDC_ADDRESS,    IDC_THUMBMODE,
                                      IDC_RATELINK1, IDC_RATELINK2,  IDC_RATELINK3,
                                      IDC_FINDLINK,  IDC_FILTERLINK, IDC_EXPORTLINK};

void CleanFolderName(QString& folder) {
    CleanFileName(folder, 0, false);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
}

// Lists through the source the settings choose; viaApp tells whether the interface listed it.
PageFailure ListLofterBlog(const QString& blogAddress, AppState& state, JobWindow& window,
                           bool& viaApp) {
    const int source = state.currentMoreSettings().listSource;
    if (source != LIST_SOURCE_WEB) {
        const AppListing listing = ListLofterApp(blogAddress, state, window);
        viaApp = listing == AppListing::Listed;
        if (listing == AppListing::Listed || listing == AppListing::NoBlog)
            return PageFailure::None;
        if (listing == AppListing::Stopped)
            return PageFailure::Stopped;
        if (source == LIST_SOURCE_APP) {
            window.messageBox(QStringLiteral("无法通过客户端接口读取这个博客。"));
            return PageFailure::Unreachable;
        }
    }
    return ListLofterArchive(blogAddress, state, window);
}

QString BlogAddressOf(QString address) {
    CutAt(QStringLiteral("post/"), address);
    if (!address.endsWith(u'\\'))
        address += u'\\';
    return address;
}

} // namespace

bool PrepareListJob(AppState& state, JobWindow& window) {
    if (!state.ready)
        return false;
    uint8_t idle = LIST_IDLE;
    if (!state.listState.compare_exchange_strong(idle, LIST_RUNNING)) {
        state.listState = LIST_STOP;
        return false;
    }
    window.resetGrid();
    ClearAlbums(state.albumList);
    state.siteSubIndex = -1;
    state.siteIndex = SITE_LOFTER;
    return true;
}

void OnGetList(AppState& state, JobWindow& window) {
    if (!PrepareListJob(state, window))
        return;
    try {
        std::thread(GetListFunc, std::ref(state), std::ref(window)).detach();
    } catch (const std::system_error&) {
        window.messageBox(QStringLiteral("Create thread:GetListFunc failed."));
        state.listState = LIST_IDLE;
    }
}

void BeginListUi(AppState& state, JobWindow& window) {
    state.listState = LIST_RUNNING;
    for (int id : listLockedControls)
        window.enableControl(id, false);
    window.enableControl(IDC_DOWNLOAD, false);
    window.setChecked(IDC_SELECTALL, false);
    window.setControlText(IDC_GETLIST, QStringLiteral("终止获取"));
    window.setControlText(IDC_ALBUMGROUP, QStringLiteral("相册列表"));
    window.setControlText(IDC_STATE1, QStringLiteral("正在获取相册列表，请稍等..."));
    window.setControlText(IDC_STATE2, QString());
    window.showControl(IDC_STARTNOTICE, false);
}

void EndListUi(AppState& state, JobWindow& window) {
    for (int id : listLockedControls)
        window.enableControl(id, true);
    window.enableControl(IDC_DOWNLOAD, state.albumList.count() > 0);
    window.setControlText(IDC_GETLIST, QStringLiteral("获取相册"));
}

PageFailure GetListFunc(AppState& state, JobWindow& window) {
    LoadExtSettings(state.extSettings, state.workFolder);
    state.siteIndex = SITE_LOFTER;
    state.blogFolder.clear();
    state.blogSubFolder.clear();

    const QString address = window.controlText(IDC_ADDRESS).trimmed();
    if (address.isEmpty()) {
        window.messageBox(NoAddressMessage());
        state.listState = LIST_IDLE;
        return PageFailure::None;
    }
    BeginListUi(state, window);
    PageFailure failure = PageFailure::None;
    bool viaApp = false;
    if (!HasWebScheme(address)) {
        window.messageBox(NoAddressMessage());
    } else {
        if (window.isControlVisible(IDC_SUBKIND))
            state.siteSubIndex = window.comboIndex(IDC_SUBKIND);
        if (state.siteIndex == SITE_LOFTER)
            failure = ListLofterBlog(BlogAddressOf(address), state, window, viaApp);
    }
    CleanFolderName(state.blogFolder);
    CleanFolderName(state.blogSubFolder);
    window.fitGridRows();

    const int albumCount = state.albumList.count();
    window.setControlText(IDC_ALBUMGROUP, QString::asprintf("相册列表(共%d个)", albumCount));
    window.setControlText(IDC_STATE1, QString::asprintf("获取相册列表完成，共%d个", albumCount));
    if (viaApp)
        window.setControlText(IDC_STATE2, QStringLiteral("来源：客户端接口"));
    EndListUi(state, window);

    if (albumCount > 0) {
        const QString recent = window.controlText(IDC_ADDRESS).trimmed();
        if (RememberRecent(state, recent, RECENT_URLS))
            window.addHistory(IDC_ADDRESS, recent);
    }
    // The job's very last act: a new listing must not start while this one still reads the
    // albums and the settings.
    state.listState = LIST_IDLE;
    return failure;
}
