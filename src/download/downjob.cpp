#include "download/downjob.h"

#include "download/downloadmessages.h"
#include "download/downrun.h"
#include "download/filetimes.h"
#include "download/folderpath.h"
#include "download/pathfit.h"
#include "download/poolcontrol.h"
#include "download/runbook.h"
#include "model/jobthread.h"
#include "model/jobwindow.h"
#include "settings/extsettings.h"
#include "settings/recentlists.h"
#include "state/appstate.h"

#include <QDateTime>
#include <QFileInfo>

#include <stop_token>
#include <vector>

namespace {

// The save folder of the run, created; empty when the user has to correct it first. The blog's
// folder is the run's own when the run made it.
QString PrepareSaveFolder(AppState& state, JobWindow& window, const QString& savePath) {
    QString path = savePath.trimmed();
    if (path.isEmpty()) {
        window.messageBox(QStringLiteral("请先设置保存路径"));
        return {};
    }
    if (!path.endsWith(u'/'))
        path += u'/';
    const QString blogFolder = FittedFolder(state.listed.blogFolder);
    const bool blogFolderMissing = !blogFolder.isEmpty() && !QFileInfo::exists(path + blogFolder);
    path += blogFolder;
    if (!EnsureFolderPath(path, window)) {
        window.messageBox(QStringLiteral("请检测设置的保存路径是否有误"));
        return {};
    }
    state.run.madeFolders.clear();
    if (blogFolderMissing)
        state.run.madeFolders.append(path);
    return path;
}

// The selected albums in grid order; indexes the album list does not hold are left out.
std::vector<int> Selection(const AppState& state, std::vector<int> selection) {
    std::erase_if(selection,
                  [&](int album) { return album < 0 || album >= state.listed.albumList.count(); });
    return selection;
}

// The pictures the listing already gave of the selected albums.
int KnownPictures(const AppState& state, const std::vector<int>& selection) {
    int known = 0;
    for (const int album : selection) {
        if (const auto& listed = state.listed.albumList.at(album).listedPictures)
            known += int(listed->size());
    }
    return known;
}

// "生成电子书" after the run, of the albums it took; a run that downloaded nothing has nothing to
// show in one.
BookOutcome BookStep(const AppState& state, const DownloadRequest& request,
                     const std::vector<int>& selection, const AlbumFiles& files, bool stopped,
                     const QString& folder) {
    if (stopped)
        return {.problem = QStringLiteral("下载已终止，未生成电子书")};
    if (request.settings.save.options & OPT_THUNDERONLY)
        return {.problem = QStringLiteral("只生成下载列表时不生成电子书")};
    return WriteRunBook(state, selection, files, folder);
}

} // namespace

void OnDownload(AppState& state, PoolControl& control, JobWindow& window, JobThread& thread,
                const DownloadRequest& request) {
    if (!PrepareDownload(state, control))
        return;
    const bool started = thread.start([&state, &control, &window, request](std::stop_token stop) {
        const std::stop_callback stopRun(stop,
                                         [&state, &control] { StopDownload(state, control); });
        DownJobFunc(state, control, window, request);
    });
    if (!started) {
        window.messageBox(QStringLiteral("Create thread:DownJobFunc failed."));
        state.run.downState = DOWN_IDLE;
    }
}

bool PrepareDownload(AppState& state, PoolControl& control) {
    uint8_t idle = DOWN_IDLE;
    if (state.run.downState.compare_exchange_strong(idle, DOWN_RUNNING)) {
        control.reset();
        return true;
    }
    StopDownload(state, control);
    return false;
}

void StopDownload(AppState& state, PoolControl& control) {
    // A run that has just ended by itself needs no stop, and must not be left marked stopped.
    uint8_t current = state.run.downState;
    while (current != DOWN_IDLE &&
           !state.run.downState.compare_exchange_weak(current, DOWN_ABORT)) {
    }
    control.requestStop();
}

DownloadTally DownJobFunc(AppState& state, PoolControl& control, JobWindow& window,
                          const DownloadRequest& request) {
    LoadExtSettings(state.extSettings, state.workFolder);
    const QString path = PrepareSaveFolder(state, window, request.savePath);
    if (path.isEmpty()) {
        state.run.downState = DOWN_IDLE;
        return {};
    }
    SetFolderTimes(path, QDateTime::currentSecsSinceEpoch());
    MarkRunning(state.run.downState);

    ST_PICJOBLIST& jobs = state.run.picJobs;
    jobs.folder = path;
    state.run.givenNames.clear();
    const std::vector<int> selection = Selection(state, request.selection);
    const int albums = int(selection.size());
    state.listed.albumList.selectedCount = uint32_t(albums);
    // A typed or pasted path that a run used is kept as a picked one is.
    QString savePath = request.savePath.trimmed();
    if (!savePath.endsWith(u'/'))
        savePath += u'/';
    if (!request.rememberSavePath || !RememberRecent(state, savePath, RECENT_PATHS))
        savePath.clear();
    window.runStarted({albums, KnownPictures(state, selection), savePath});
    if (albums == 0)
        window.messageBox(NoAlbumSelectedMessage());

    RunEnd end;
    const bool makeBook = request.settings.more.makeBook;
    state.run.nameKeptPictures = makeBook;
    AlbumFiles files;
    end.tally = DownloadAlbums(state, control, window, request.settings, selection,
                               makeBook ? &files : nullptr);
    end.stopped = state.run.downState == DOWN_ABORT;
    if (makeBook) {
        end.book = BookStep(state, request, selection, files, end.stopped, path);
        end.tally.failedBooks = end.book->failed ? 1 : 0;
        if (end.book->failed)
            window.messageBox(end.book->problem);
    }
    RemoveEmptyFolders(state.run.madeFolders);
    if (end.tally.pictures > 0 && (request.settings.save.options & OPT_OPENFOLDER))
        end.folderToOpen = jobs.folder;
    window.runFinished(end);
    // Last of all: from here on the window may start the next run.
    state.run.downState = DOWN_IDLE;
    return end.tally;
}
