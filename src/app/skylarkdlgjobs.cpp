// The commands that start the list and download jobs, and the address and site handlers.
#include "skylarkdlg.h"

#include "anchors.h"
#include "download/downjob.h"
#include "mygridctrl.h"
#include "settings/ui/historycombobox.h"
#include "sites/listjob.h"
#include "sites/siterecognition.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>

#include <chrono>
#include <thread>

namespace {

// How long a closing window waits for its jobs to stop; a transfer notices a stop within
// moments, so only a job stuck in the system waits the whole time.
constexpr std::chrono::milliseconds CLOSE_WAIT(1500);

} // namespace

void CSkylarkDlg::OnGetList() {
    StartListing(false);
}

void CSkylarkDlg::OnGetLikes() {
    StartListing(true);
}

void CSkylarkDlg::StartListing(bool likes) {
    // A grid rebuild still reads the album list that a new listing would clear.
    if (state_.modeSwitchState != MODESWITCH_IDLE)
        return;
    ListRequest request{.source = ReadSource(address_->currentText(), likes),
                        .settings = state_.jobSettings()};
    if (!subKind_->isHidden())
        request.siteSubIndex = subKind_->currentIndex();
    ::OnGetList(state_, window_, listThread_, request);
}

void CSkylarkDlg::OnDownload() {
    // A press during a run only stops it; the selection is read for a run that starts.
    const bool starting = state_.run.downState == DOWN_IDLE;
    DownloadRequest request{.savePath = savePath_->currentText(), .settings = state_.jobSettings()};
    if (starting)
        request.selection = grid_->SelectedAlbums(state_.listed.albumList.count());
    ::OnDownload(state_, pool_, window_, downloadThread_, request);
}

void CSkylarkDlg::OnAddressEditChange() {
    const SiteGuess guess = RecognizeSite(address_->currentText(), site_->currentIndex());
    if (guess.siteIndex < 0)
        return;
    site_->setCurrentIndex(guess.siteIndex);
    OnSiteSelChange();
    if (guess.subKindIndex >= 0)
        subKind_->setCurrentIndex(guess.subKindIndex);
}

void CSkylarkDlg::OnAddressSelChange() {
    // The chosen entry already stands in the edit field.
    OnAddressEditChange();
}

void CSkylarkDlg::OnSiteSelChange() {
    // A job that has just been started owns siteIndex before it has disabled the selector.
    if (state_.listState == LIST_IDLE && state_.run.downState == DOWN_IDLE)
        state_.listed.siteIndex = SITE_LOFTER;
    QRect address = address_->geometry();
    if (site_->currentIndex() != 0) {
        subKind_->hide();
        address.setLeft(subKind_->x());
    } else {
        subKind_->clear();
        subKind_->addItems({QStringLiteral("QQ空间相册"), QStringLiteral("QQ群相册"),
                            QStringLiteral("腾讯微博相册")});
        subKind_->show();
        address.setLeft(subKind_->x() + subKind_->width() + 3);
        subKind_->setCurrentIndex(0);
    }
    address_->setGeometry(address);
    if (anchors_ != nullptr)
        anchors_->rebase(address_);
}

bool CSkylarkDlg::JobsEnded() {
    return !startupThread_.running() && !listThread_.running() && !downloadThread_.running() &&
           !rebuildThread_.running();
}

void CSkylarkDlg::keyPressEvent(QKeyEvent* event) {
    // Esc would end the program in the middle of a job, without a word.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSkylarkDlg::closeEvent(QCloseEvent* event) {
    const bool busy = state_.listState != LIST_IDLE || state_.run.downState != DOWN_IDLE;
    if (busy && QMessageBox::question(this, QStringLiteral("云雀LOFTER收藏家"),
                                      QStringLiteral("任务正在进行，确定要终止任务并退出吗？"),
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CSkylarkDlg::done(int result) {
    window_.close();
    listThread_.requestStop();
    downloadThread_.requestStop();
    uint8_t rebuilding = MODESWITCH_RUNNING;
    state_.modeSwitchState.compare_exchange_strong(rebuilding, MODESWITCH_ABANDON);
    // A job may be waiting in a call to the window: the window keeps answering meanwhile.
    const QDeadlineTimer deadline(CLOSE_WAIT);
    while (!JobsEnded() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    QDialog::done(result);
}
