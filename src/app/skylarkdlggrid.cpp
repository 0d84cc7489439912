// The grid's layout switch, its rebuild thread, and "全选".
#include "skylarkdlg.h"

#include "controlids.h"
#include "dlgfind.h"
#include "frontend/statustexts.h"
#include "mygridctrl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMessageBox>

#include <system_error>
#include <thread>

void CSkylarkDlg::ResetGrid() {
    selectAll_->setChecked(false);
    grid_->ResetGrid(thumbMode_);
}

void CSkylarkDlg::OnThumbMode() {
    if (state_.modeSwitchState != MODESWITCH_IDLE) {
        const auto answer = QMessageBox::question(this, QStringLiteral("提示"),
                                                  QStringLiteral("模式转换未完成,是否中断?"));
        // A rebuild that ended while the question was open must not be marked abandoned.
        uint8_t running = MODESWITCH_RUNNING;
        if (answer == QMessageBox::Yes)
            state_.modeSwitchState.compare_exchange_strong(running, MODESWITCH_ABANDON);
        // The click has already flipped the box. Whatever the answer, it is flipped back to match
        // thumbMode_, and the switch has to be asked for again.
        thumbBox_->setChecked(!thumbBox_->isChecked());
        return;
    }
    const bool thumbs = thumbBox_->isChecked();
    // Find and filter work on list rows only.
    control(IDC_FILTERLINK)->setEnabled(!thumbs);
    control(IDC_FINDLINK)->setEnabled(!thumbs);
    if (thumbs && findDlg_ != nullptr)
        findDlg_->hide();
    // Set before the thread starts, since RebuildGrid ends by storing idle; set afterwards, it
    // could overwrite that and leave listing and filtering refused with no rebuild under way.
    state_.modeSwitchState = MODESWITCH_RUNNING;
    thumbMode_ = thumbs;
    ResetGrid();
    // Without a thread, RebuildGrid would not run to store idle.
    if (!rebuildThread_.start([this](std::stop_token) { RebuildGrid(); }))
        state_.modeSwitchState = MODESWITCH_IDLE;
}

void CSkylarkDlg::RebuildGrid() {
    // The state is read before each album, so an abandoned rebuild stops between two albums and
    // still sets the group title.
    for (int i = 0;
         i < state_.listed.albumList.count() && state_.modeSwitchState != MODESWITCH_ABANDON; ++i)
        ShowAlbum(state_.listed.albumList, window_, i);
    window_.fitGridRows();
    window_.run([this] {
        if (auto* group = qobject_cast<QGroupBox*>(control(IDC_ALBUMGROUP)))
            group->setTitle(
                AlbumGroupText(state_.listed.albumList.count(), grid_->FilteredAlbums()));
    });
    // Comes last, after the final read of albumList: StartListing refuses to begin a new listing
    // until the state is idle.
    state_.modeSwitchState = MODESWITCH_IDLE;
}

void CSkylarkDlg::OnSelectAll() {
    grid_->SelectAll(selectAll_->isChecked());
}
