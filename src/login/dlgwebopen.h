#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QNetworkCookie;
class QPushButton;
class QWebEngineProfile;
class QWebEngineView;

// The controls of the login browser.
enum WebOpenControlId : int {
    IDC_WEBURL = 1001,
    IDC_WEBBROWSER = 1025,
    IDC_WEBOPEN = 1026,
};

// The login browser: a web page in which the user signs in to a site. The program never reads
// the page; every cookie the site sets goes into the engine's cookie jar, which keeps it in
// "cookies.txt", so the program's requests carry the login, also after a restart.
class CDlgWebOpen : public QDialog {
    Q_OBJECT

  public:
    // The browser keeps its profile in workFolder (ending with "/") + "webprofile/".
    explicit CDlgWebOpen(const QString& workFolder, QWidget* owner = nullptr);
    ~CDlgWebOpen() override;

    // The address that goes into 1001 and is opened as the dialog shows.
    void setStartUrl(const QString& url) { startUrl_ = url; }
    QWidget* control(int id) const;
    // The line above the page that says, in Chinese, when a page could not be loaded.
    const QLabel* loadError() const { return loadError_; }

    // "打开": opens the text of 1001 as it stands; the browser completes an address without a
    // scheme as browsers do.
    void OnOpen();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void OnInitDialog();
    void OnCookieAdded(const QNetworkCookie& cookie);
    void OnUrlChanged(const QUrl& url);

    QString startUrl_;
    bool initialised_ = false;
    QWebEngineProfile* profile_;
    QLineEdit* url_;
    QPushButton* open_;
    QLabel* loadError_;
    QWebEngineView* browser_;
};

// The menu's login command: shows the login browser at startUrl over owner until the user
// closes it.
void OpenLoginBrowser(QWidget* owner, const QString& startUrl, const QString& workFolder);
