#include "dlgwebopen.h"

#include "cookiehandover.h"
#include "loginprofile.h"
#include "model/trace.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QPushButton>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

CDlgWebOpen::CDlgWebOpen(const QString& workFolder, QWidget* owner)
    : QDialog(owner)
    , profile_(NewLoginProfile(workFolder, this))
    , url_(new QLineEdit(this))
    , open_(new QPushButton(QStringLiteral("打开"), this))
    , loadError_(new QLabel(QStringLiteral("网页无法打开，请检查网络连接和网址后再试。"), this))
    , browser_(new QWebEngineView(profile_, this)) {
    setWindowTitle(QStringLiteral("登录成功后手动关闭对话框"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    open_->setDefault(true);

    // The address row on top, the button at the right edge and the address field up to 5
    // pixels left of it; the browser takes the rest, whatever the size.
    auto* addressRow = new QHBoxLayout;
    addressRow->setContentsMargins(3, 2, 0, 3);
    addressRow->setSpacing(5);
    addressRow->addWidget(new QLabel(QStringLiteral("网址："), this));
    addressRow->addWidget(url_, 1);
    addressRow->addWidget(open_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(addressRow);
    // The engine's own error page speaks English; this line says it in the program's words.
    loadError_->setStyleSheet(QStringLiteral("background: #fff3cd; color: #664d03; padding: 3px;"));
    loadError_->hide();
    layout->addWidget(loadError_);
    layout->addWidget(browser_, 1);

    // The template's 470 x 381 dialog units: a unit is a quarter of the font's average letter
    // width across and an eighth of its height down.
    const QFontMetrics metrics(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    resize(470 * metrics.horizontalAdvance(letters) / (4 * 52), 381 * metrics.height() / 8);

    connect(open_, &QPushButton::clicked, this, &CDlgWebOpen::OnOpen);
    connect(browser_, &QWebEngineView::loadStarted, loadError_, &QWidget::hide);
    connect(browser_, &QWebEngineView::urlChanged, this, &CDlgWebOpen::OnUrlChanged);
    connect(browser_, &QWebEngineView::loadFinished, loadError_,
            [this](bool ok) { loadError_->setVisible(!ok); });
    connect(profile_->cookieStore(), &QWebEngineCookieStore::cookieAdded, this,
            &CDlgWebOpen::OnCookieAdded);
}

CDlgWebOpen::~CDlgWebOpen() {
    // The page goes before its profile, while the dialog can still take a cookie.
    delete browser_;
    delete profile_;
}

QWidget* CDlgWebOpen::control(int id) const {
    switch (id) {
    case IDC_WEBURL:
        return url_;
    case IDC_WEBBROWSER:
        return browser_;
    case IDC_WEBOPEN:
        return open_;
    default:
        return nullptr;
    }
}

void CDlgWebOpen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

void CDlgWebOpen::OnInitDialog() {
    url_->setText(startUrl_);
    OnOpen();
}

void CDlgWebOpen::OnOpen() {
    url_->setModified(false);
    browser_->load(QUrl::fromUserInput(url_->text()));
}

// The address bar follows the page, links and redirects included, but never takes an address
// from under the user's hands while they type one.
void CDlgWebOpen::OnUrlChanged(const QUrl& url) {
    if (url_->hasFocus() && url_->isModified())
        return;
    url_->setText(url.toString());
}

void CDlgWebOpen::OnCookieAdded(const QNetworkCookie& cookie) {
    if (!HandOverCookie(cookie, browser_->url().host()))
        Trace("login browser: cookie %s not kept", cookie.name().constData());
}

void OpenLoginBrowser(QWidget* owner, const QString& startUrl, const QString& workFolder) {
    CDlgWebOpen dlg(workFolder, owner);
    dlg.setStartUrl(startUrl);
    dlg.exec();
}
