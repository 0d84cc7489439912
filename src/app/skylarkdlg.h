#pragma once

#include "dlgjobwindow.h"
#include "download/poolcontrol.h"
#include "model/jobthread.h"
#include "state/appstate.h"

#include <QDialog>
#include <QEvent>
#include <QHash>

#include <atomic>

class Anchors;
class CDlgFind;
class CHistoryComboBox;
class CMyGridCtrl;
class CSplashScreenEx;
class QCheckBox;
class QComboBox;

// Posted by the start-up worker once the window may show itself.
inline constexpr QEvent::Type WM_STARTUPDONE = QEvent::Type(1439);

// The main window: owns the state of a run and the controls of template 102, and starts the
// jobs. Jobs reach it only through its DlgJobWindow.
class CSkylarkDlg : public QDialog {
  public:
    CSkylarkDlg();

    AppState& state() { return state_; }
    DlgJobWindow& jobWindow() { return window_; }
    QWidget* control(int id) const { return controls_.value(id); }
    CMyGridCtrl* grid() const { return grid_; }
    CHistoryComboBox* historyBox(int id) const;
    bool thumbMode() const { return thumbMode_; }

    // "获取相册" and "下载".
    void OnGetList();
    // "获取喜欢": lists the posts the blog in the address box liked.
    void OnGetLikes();
    void OnDownload();
    // Site recognition while the address is typed, and the site selector's effects.
    void OnAddressEditChange();
    void OnAddressSelChange();
    void OnSiteSelChange();
    // "设置" and "打开" of the save folder.
    void OnSetFolder();
    void OnOpenFolder();
    // "预览图" and "全选".
    void OnThumbMode();
    void OnSelectAll();
    // The links "查找", "筛选" and "导出" above the grid.
    void OnFindLink();
    void OnFilterLink();
    void OnExportLink();

    // "<订阅>": "订阅当前地址" follows the address in its box, saved into the save path's folder;
    // "订阅管理…" opens the subscriptions, "全部更新" opens them updating every one.
    void OnSubscribe();
    void OnSubscriptions(bool updateAll);
    // The status line's two texts, for what is no job of the window's.
    void ShowStatus(const QString& step, const QString& detail);

    // Empties the grid in the current layout and clears "全选"; the thumbnails are kept.
    void ResetGrid();

    // Whether every job the window started has ended; after a close, whether it ended in time.
    bool JobsEnded();

    // Closing asks every job to stop and waits for them a moment, the jobs' calls to the window
    // still answered; a job that does not end in time is left behind.
    void done(int result) override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void StartListing(bool likes);
    void CreateControls();
    void AnchorControls(QWidget* client);
    void OnInitDialog();
    void FillSiteSelector(const QStringList& names);
    void StartupProc();
    void RebuildGrid();
    void OnStartupDone();
    // Puts a folder into the save-path box and remembers it among the recent save paths.
    void UseSaveFolder(const QString& folder);

    AppState state_;
    PoolControl pool_;
    DlgJobWindow window_;
    // Declared after what the jobs use, so that they are joined before it goes.
    JobThread startupThread_;
    JobThread listThread_;
    JobThread downloadThread_;
    JobThread rebuildThread_;
    std::atomic<bool> thumbMode_{false};

    QHash<int, QWidget*> controls_;
    CMyGridCtrl* grid_ = nullptr;
    CHistoryComboBox* address_ = nullptr;
    CHistoryComboBox* savePath_ = nullptr;
    QComboBox* site_ = nullptr;
    QComboBox* subKind_ = nullptr;
    QCheckBox* thumbBox_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    CSplashScreenEx* splashWnd_ = nullptr;
    CDlgFind* findDlg_ = nullptr; // made on first use, kept until exit
    Anchors* anchors_ = nullptr;
};
