// The links above the grid: find, filter and export.
#include "skylarkdlg.h"

#include "dlgfind.h"
#include "mygridctrl.h"

// The dialog is modeless and kept for later presses; OnThumbMode and OnFilterLink hide it.
void CSkylarkDlg::OnFindLink() {
    if (findDlg_ == nullptr)
        findDlg_ = new CDlgFind(grid_, CDlgFind::FindMode, this);
    grid_->SetSingleRowSelection(true);
    // The size is settled first, because the centring below depends on it.
    findDlg_->adjustSize();
    findDlg_->move(frameGeometry().center() - findDlg_->rect().center());
    findDlg_->show();
    findDlg_->raise();
    findDlg_->activateWindow();
}

void CSkylarkDlg::OnFilterLink() {
    if (findDlg_ != nullptr)
        findDlg_->hide();
    // A rebuild under way would interleave its rows with the filtered ones.
    if (state_.modeSwitchState != MODESWITCH_IDLE)
        return;
    CDlgFind filter(grid_, CDlgFind::FilterMode, this);
    // An empty string means that no field the filter needs is missing from the listed albums;
    // otherwise the returned text names the missing ones.
    filter.SetFilterCheck([this](const AlbumFilter& wanted) {
        const QStringList missing = MissingFields(wanted, state_.listed.albumList);
        return missing.isEmpty() ? QString()
                                 : QStringLiteral("列表没有给出筛选需要的%1，不能按它筛选。")
                                       .arg(missing.join(u'、'));
    });
    if (filter.exec() != QDialog::Accepted)
        return;
    grid_->SetFilter(filter.filter());
    ResetGrid();
    // Called directly, so the handler returns only after the rebuild; OnThumbMode runs the same
    // method on rebuildThread_.
    RebuildGrid();
}

void CSkylarkDlg::OnExportLink() {
    grid_->ExportCsv();
}
