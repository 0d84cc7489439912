#include "download/downjob.h"

#include "download/downalbum.h"
#include "download/downloadmessages.h"
#include "download/filetimes.h"
#include "download/folderpath.h"
#include "download/pathfit.h"
#include "download/poolcontrol.h"
#include "download/postprefetch.h"
#include "model/appstate.h"
#include "model/controlids.h"
#include "model/jobwindow.h"
#include "settings/extsettings.h"
#include "sites/servicemessages.h"

#include <QDateTime>

#include <system_error>
#include <thread>
#include <vector>

namespace {

// The service limits for a while: after this many albums in a row refused, the rest would be
// refused too.
constexpr int RATE_LIMITED_ALBUMS_TO_STOP = 3;

// Controls that could start another job or change what the run reads while it runs.
constexpr int downLockedControls[] = {IDC_SITE, IDC_GETLIST, IDC_SETFOLDER, IDC_ADDRESS,
                                      IDC_SAVEPATH};

// The run's own writes of downState never replace a stop the window has asked for.
void MarkRunning(std::atomic<uint8_t>& downState) {
    uint8_t current = downState;
    while (current != DOWN_ABORT && !downState.compare_exchange_weak(current, DOWN_RUNNING)) {
    }
}

// The blog's folder is one name like any other, so it is cut to fit the file system too.
QString FittedFolder(QString folder) {
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder.isEmpty() ? folder : FitNameComponent(folder) + u'/';
}

// The save folder of the run, created; empty when the user has to correct it first.
QString PrepareSaveFolder(const AppState& state, JobWindow& window) {
    QString path = window.controlText(IDC_SAVEPATH).trimmed();
    if (path.isEmpty()) {
        window.messageBox(QStringLiteral("请先设置保存路径"));
        return {};
    }
    if (!path.endsWith(u'/'))
        path += u'/';
    path += FittedFolder(state.blogFolder);
    if (!EnsureFolderPath(path, window)) {
        window.messageBox(QStringLiteral("请检测设置的保存路径是否有误"));
        return {};
    }
    return path;
}

// The selected albums in grid order; indexes the album list does not hold are left out.
std::vector<int> Selection(const AppState& state, JobWindow& window) {
    std::vector<int> selection = window.selectedAlbums();
    std::erase_if(selection,
                  [&](int album) { return album < 0 || album >= state.albumList.count(); });
    return selection;
}

} // namespace

void OnDownload(AppState& state, PoolControl& control, JobWindow& window) {
    if (!PrepareDownload(state, control))
        return;
    try {
        std::thread(DownJobFunc, std::ref(state), std::ref(control), std::ref(window)).detach();
    } catch (const std::system_error&) {
        window.messageBox(QStringLiteral("Create thread:DownJobFunc failed."));
        state.downState = DOWN_IDLE;
    }
}

bool PrepareDownload(AppState& state, PoolControl& control) {
    uint8_t current = DOWN_IDLE;
    if (state.downState.compare_exchange_strong(current, DOWN_RUNNING)) {
        control.reset();
        return true;
    }
    // A run that has just ended by itself needs no stop, and must not be left marked stopped.
    while (current != DOWN_IDLE && !state.downState.compare_exchange_weak(current, DOWN_ABORT)) {
    }
    control.requestStop();
    return false;
}

DownloadTally DownJobFunc(AppState& state, PoolControl& control, JobWindow& window) {
    LoadExtSettings(state.extSettings, state.workFolder);
    const QString path = PrepareSaveFolder(state, window);
    if (path.isEmpty()) {
        state.downState = DOWN_IDLE;
        return {};
    }
    SetFolderTimes(path, QDateTime::currentSecsSinceEpoch());
    BeginDownloadUi(state, window);

    ST_PICJOBLIST& jobs = state.picJobs;
    jobs.folder = path;
    state.givenNames.clear();
    // Settings changed during the run take effect with the next run.
    const ST_DOWNPARAM params = state.currentDownParams();
    const std::vector<int> selection = Selection(state, window);
    const int albums = int(selection.size());
    state.albumList.selectedCount = uint32_t(albums);
    if (albums == 0)
        window.messageBox(NoAlbumSelectedMessage());

    DownloadTally tally;
    PostPrefetch prefetch(std::chrono::milliseconds(state.currentMoreSettings().pageIntervalMs));
    int rateLimitedInRow = 0;
    for (int k = 0; k < albums && state.downState != DOWN_ABORT; ++k) {
        jobs.clear();
        jobs.folder = path;
        window.setControlText(IDC_STATE1,
                              QStringLiteral("正在下载第%1/%2个图集").arg(k + 1).arg(albums));
        MarkRunning(state.downState);
        window.setControlText(IDC_STATE2, QStringLiteral("......"));
        const int album = selection[size_t(k)];
        const int next = k + 1 < albums ? selection[size_t(k + 1)] : -1;
        const AlbumResult result =
            DownloadAlbum(state, control, window, params, prefetch, album, next);
        tally += result.tally;
        rateLimitedInRow = result.failure == PageFailure::RateLimited ? rateLimitedInRow + 1 : 0;
        if (result.failure == PageFailure::SignInNeeded) {
            tally.signInNeeded = true;
            window.messageBox(SignInMessage(state.albumList.at(album).pageUrl));
            break;
        }
        if (rateLimitedInRow >= RATE_LIMITED_ALBUMS_TO_STOP) {
            window.messageBox(RateLimitedMessage());
            break;
        }
    }

    EndDownloadUi(window, tally);
    if (tally.pictures > 0 && (state.currentSaveParams().options & OPT_OPENFOLDER))
        window.openFolder(jobs.folder);
    // Last of all: from here on the window may start the next run.
    state.downState = DOWN_IDLE;
    return tally;
}

void BeginDownloadUi(AppState& state, JobWindow& window) {
    MarkRunning(state.downState);
    window.setControlText(IDC_DOWNLOAD, QStringLiteral("终止下载"));
    for (int id : downLockedControls)
        window.enableControl(id, false);
}

void EndDownloadUi(JobWindow& window, const DownloadTally& tally) {
    window.setControlText(IDC_DOWNLOAD, QStringLiteral("下载"));
    for (int id : downLockedControls)
        window.enableControl(id, true);
    QString text = QStringLiteral("下载完毕");
    if (tally.failedAlbums > 0)
        text += QStringLiteral("，%1个图集未读取").arg(tally.failedAlbums);
    if (tally.failed > 0)
        text += QStringLiteral("，%1张失败").arg(tally.failed);
    window.setControlText(IDC_STATE1, text);
    window.setControlText(IDC_STATE2, QString());
}
