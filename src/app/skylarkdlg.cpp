#include "skylarkdlg.h"

#include "appicon.h"
#include "apptexts.h"
#include "controlids.h"
#include "model/trace.h"
#include "mygridctrl.h"
#include "net/cookiejar.h"
#include "settings/moresettings.h"
#include "settings/recentlists.h"
#include "settings/settingsfile.h"
#include "settings/ui/historycombobox.h"
#include "settings/workfolder.h"
#include "sites/siterecognition.h"
#include "splashscreenex.h"
#include "systemopen.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <system_error>
#include <thread>

namespace {

// The longest clipboard text taken for an address.
constexpr int kClipboardAddressMax = 199;
constexpr int kDroppedPathMax = 512;

QString GetClipboardText() {
    Trace("clipboard");
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        Trace("E\n");
        return text;
    }
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Started from a temporary folder (out of an archive, say), the program saves into the user's
// documents instead, where the pictures survive.
QString DocumentsSaveFolder() {
    const QString folder =
        WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
        QStringLiteral("澜图坊/");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

CSkylarkDlg::CSkylarkDlg()
    : window_(*this) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    CreateControls();
    OnInitDialog();
}

CHistoryComboBox* CSkylarkDlg::historyBox(int id) const {
    if (id == IDC_ADDRESS)
        return address_;
    if (id == IDC_SAVEPATH)
        return savePath_;
    return nullptr;
}

void CSkylarkDlg::OnInitDialog() {
    setWindowIcon(AppIcon());
    setWindowTitle(QStringLiteral("云雀LOFTER收藏家"));
    static_cast<QLabel*>(control(IDC_STARTNOTICE))->setText(StartupNoticeText());
    ResetGrid();

    const QString clipboard = GetClipboardText().trimmed();
    if (!clipboard.isEmpty() && clipboard.size() <= kClipboardAddressMax)
        address_->setEditText(clipboard);

    const WorkFolder workFolder = CurrentWorkFolder();
    state_.workFolder = workFolder.path;
    grid_->SetWorkFolder(state_.workFolder);
    // Pictures go by default to the folder the program was started from, wherever it keeps
    // its own files.
    const QString startFolder = StartFolder();
    savePath_->setEditText(startFolder);
    if (startFolder.toLower().contains(QStringLiteral("/tmp/")))
        savePath_->setEditText(DocumentsSaveFolder());

    const QString settingsNotice = LoadSettings(state_.softData, state_.workFolder);
    state_.moreSettings = LoadMoreSettings(state_.workFolder);
    grid_->SetChosenColumns(state_.moreSettings.gridColumns);
    grid_->columnsChosen = [this](int columns) {
        std::lock_guard lock(state_.settingsMutex);
        state_.moreSettings.gridColumns = columns;
        SaveMoreSettings(state_.moreSettings, state_.workFolder);
    };
    const QString cookiesNotice = LoadCookieJar(state_.workFolder);
    for (const QString& url : RecentEntries(state_.softData, RECENT_URLS))
        address_->AddHistory(url);
    const QStringList paths = RecentEntries(state_.softData, RECENT_PATHS);
    for (const QString& path : paths)
        savePath_->AddHistory(path);
    if (!paths.isEmpty())
        savePath_->setEditText(paths.first());

    splashWnd_ = new CSplashScreenEx(SplashText(), this);
    splashWnd_->show();
    // What opening the work folder and loading the settings and the cookies found is told once
    // the start-up is done and the window shows.
    auto startup = [this, folderNotice = workFolder.problem, settingsNotice, cookiesNotice] {
        StartupProc();
        for (const QString& notice : {folderNotice, settingsNotice, cookiesNotice}) {
            if (!notice.isEmpty())
                window_.messageBox(notice);
        }
    };
    if (!startupThread_.start([startup](std::stop_token) { startup(); }))
        startup();
    control(IDC_HOMELINK)->setEnabled(true);
}

void CSkylarkDlg::StartupProc() {
    const QStringList names = SiteNames();
    QCoreApplication::postEvent(this, new QEvent(WM_STARTUPDONE));
    // One call, so that no click of the user comes between the steps.
    window_.run([&] {
        FillSiteSelector(names);
        OnAddressEditChange();
        state_.ready = true;
        OnSiteSelChange();
    });
}

void CSkylarkDlg::FillSiteSelector(const QStringList& names) {
    site_->clear();
    site_->addItems(names);
    site_->setCurrentIndex(SITE_LOFTER);
}

bool CSkylarkDlg::event(QEvent* event) {
    if (event->type() == WM_STARTUPDONE) {
        OnStartupDone();
        return true;
    }
    return QDialog::event(event);
}

void CSkylarkDlg::OnStartupDone() {
    if (splashWnd_ != nullptr) {
        splashWnd_->hide();
        splashWnd_->deleteLater();
        splashWnd_ = nullptr;
    }
    show();
    state_.ready = true;
}

void CSkylarkDlg::UseSaveFolder(const QString& folder) {
    savePath_->setEditText(folder);
    if (RememberRecent(state_, folder, RECENT_PATHS))
        savePath_->AddHistory(folder);
}

void CSkylarkDlg::OnSetFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("请选择文件保存目录："), savePath_->currentText().trimmed());
    if (!folder.isEmpty())
        UseSaveFolder(WithSlash(folder));
}

void CSkylarkDlg::OnOpenFolder() {
    // While a run downloads, the folder of its earliest album under way; the dispatcher keeps its
    // own copy, safe to read here.
    QString folder = pool_.runningFolder();
    if (folder.isEmpty())
        folder = savePath_->currentText();
    if (!folder.isEmpty())
        OpenLocalPath(this, folder);
}

void CSkylarkDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CSkylarkDlg::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    QString path = urls.first().toLocalFile().left(kDroppedPathMax);
    // A dot in the last name marks a file: its folder is taken.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (path.lastIndexOf(u'.') > slash)
        path.truncate(slash);
    UseSaveFolder(WithSlash(path));
    event->acceptProposedAction();
}
