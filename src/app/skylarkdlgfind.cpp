// The links above the grid: find, filter and export.
#include "skylarkdlg.h"

#include "dlgfind.h"
#include "mygridctrl.h"

void CSkylarkDlg::OnFindLink() {
    if (findDlg_ == nullptr)
        findDlg_ = new CDlgFind(grid_, CDlgFind::FindMode, this);
    grid_->SetSingleRowSelection(true);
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
    if (filter.exec() != QDialog::Accepted)
        return;
    grid_->filterText = filter.keyword();
    ResetGrid();
    RebuildGrid();
}

void CSkylarkDlg::OnExportLink() {
    grid_->ExportCsv();
}
