/*
 * Drives the login browser's dialog as a user would, with typed addresses, Enter, Escape and
 * resizing, and checks the address bar, the layout and the line shown for a failed load. Pages
 * come from the fixture's local server, or from a socket that accepts connections without
 * replying. Loading runs in the event loop, so the tests wait for a state before they check what
 * follows from it.
 */
#include "dlgwebopen.h"
#include "logintest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Takes connections and never answers: a page that never loads.
class SilentServer {
  public:
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname then reads
    // back. Nobody calls accept: the system completes connections for a listening socket by
    // itself, so the browser connects and waits for a reply. If a step fails, port_ stays 0.
    SilentServer()
        : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(fd_, 16) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

  private:
    int fd_;
    int port_ = 0;
};

class DlgWebOpenTest : public LoginTest {
  protected:
    DlgWebOpenTest()
        : dlg(workFolder) {}

    QLineEdit* UrlEdit() const { return qobject_cast<QLineEdit*>(dlg.control(IDC_WEBURL)); }
    QWidget* OpenButton() const { return dlg.control(IDC_WEBOPEN); }
    QWebEngineView* View() const { return Browser(dlg); }
    bool SignedIn() const { return View()->title() == QStringLiteral("已登录 - LOFTER"); }
    bool Loading() const { return View()->page()->isLoading(); }

    // What the user types into 1001, then Enter.
    void Type(const QString& text) {
        UrlEdit()->clear();
        QTest::keyClicks(UrlEdit(), text);
        QTest::keyClick(UrlEdit(), Qt::Key_Return);
    }

    CDlgWebOpen dlg;
};

TEST_F(DlgWebOpenTest, AddressWithoutASchemeIsCompletedByTheBrowser) {
    dlg.setStartUrl(QStringLiteral("about:blank"));
    dlg.show();
    const QString typed = Address("login").mid(int(strlen("http://")));
    Type(typed);

    ASSERT_TRUE(WaitFor([&] { return SignedIn(); }));
    EXPECT_EQ(View()->url(), QUrl(Address("login")));
    EXPECT_EQ(UrlEdit()->text(), Address("login"));
    // Enter opens the address; it does not end the dialog.
    EXPECT_TRUE(dlg.isVisible());
}

// The address bar shows the page being shown: after a redirect, and after a link the page
// follows; not while the user types another address.
TEST_F(DlgWebOpenTest, TheAddressBarFollowsThePage) {
    // Set before the dialog is shown, so that the first request already meets the redirect from
    // "guarded/view" to "front/login".
    server.edit([](fakelofter::Site& site) { site.blogs[0].loginRedirect = true; });
    dlg.setStartUrl(Address("guarded/view"));
    dlg.show();
    ASSERT_TRUE(WaitFor([&] { return UrlEdit()->text() == Address("front/login"); }))
        << UrlEdit()->text().toStdString();

    View()->page()->runJavaScript(QStringLiteral("document.querySelector('a').click()"));
    ASSERT_TRUE(WaitFor([&] { return SignedIn(); }));
    EXPECT_EQ(UrlEdit()->text(), Address("login"));

    UrlEdit()->setFocus();
    QTest::keyClicks(UrlEdit(), QStringLiteral("/typing"));
    View()->load(QUrl(Address("front/login")));
    // Both conditions are needed: the old page is not loading either, and the view's address may
    // change before the load has finished.
    ASSERT_TRUE(
        WaitFor([&] { return !Loading() && View()->url() == QUrl(Address("front/login")); }));
    // The typed text was added to the old address and is still there, although another page has
    // loaded meanwhile.
    EXPECT_EQ(UrlEdit()->text(), Address("login") + "/typing");
}

TEST_F(DlgWebOpenTest, PageThatNeverLoadsLeavesTheDialogUsable) {
    SilentServer silent;
    dlg.setStartUrl(silent.url());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("登录成功后手动关闭对话框"));
    EXPECT_EQ(UrlEdit()->text(), silent.url());
    // Waits until the silent page is really being loaded, so that the next address has to replace
    // a load in progress.
    ASSERT_TRUE(WaitFor([&] { return Loading(); }));

    Type(Address("login"));
    EXPECT_TRUE(WaitFor([&] { return SignedIn() && !Loading(); }));

    Type(silent.url());
    ASSERT_TRUE(WaitFor([&] { return Loading(); }));
    // Escape is pressed while the load still hangs: closing may not depend on the page finishing.
    QTest::keyClick(UrlEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

struct ResizeCase {
    const char* name;
    QSize size;
};

void PrintTo(const ResizeCase& c, std::ostream* out) {
    *out << c.name;
}

class DlgWebOpenLayoutTest : public DlgWebOpenTest,
                             public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(DlgWebOpenLayoutTest, ButtonStaysAtTheRightEdgeAndTheBrowserFillsTheRest) {
    dlg.setStartUrl(QStringLiteral("about:blank"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QRect editBefore = UrlEdit()->geometry();
    const QRect buttonBefore = OpenButton()->geometry();
    const QRect browserBefore = View()->geometry();

    // Raises width and height separately to the dialog's minimum. A widget does not shrink below
    // it, so waiting for the bare 120 by 160 could run out.
    const QSize size = GetParam().size.expandedTo(dlg.minimumSize());
    dlg.resize(size);
    ASSERT_TRUE(WaitFor([&] { return dlg.size() == size; }));

    const QRect button = OpenButton()->geometry();
    EXPECT_EQ(button.size(), buttonBefore.size());
    EXPECT_EQ(button.top(), buttonBefore.top());
    // Uses x() + width() because QRect::right() is one less, for historical reasons in Qt.
    EXPECT_EQ(button.x() + button.width(), size.width());
    const QRect edit = UrlEdit()->geometry();
    EXPECT_EQ(edit.left(), editBefore.left());
    // Five pixels stay free between the address bar and the button.
    EXPECT_EQ(edit.x() + edit.width() + 5, button.x());
    // The second point is the last pixel inside the rectangle: a dialog of 1000 by 700 gives (999,
    // 699).
    EXPECT_EQ(View()->geometry(),
              QRect(browserBefore.topLeft(), QPoint(size.width() - 1, size.height() - 1)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DlgWebOpenLayoutTest,
                         ::testing::Values(ResizeCase{"Narrow", QSize(120, 160)},
                                           ResizeCase{"Wide", QSize(1000, 700)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that cannot be loaded is told in Chinese above the page; the next page that loads
// takes the line away.
TEST_F(DlgWebOpenTest, APageThatCannotBeLoadedIsToldInChinese) {
    // The server lives just long enough to obtain a port number. Once its socket is closed, a
    // connection there is refused, so the load fails instead of hanging as it does with a living
    // SilentServer.
    QString refused;
    {
        SilentServer closed; // its port is free again once it is gone
        refused = closed.url();
    }
    dlg.setStartUrl(refused);
    dlg.show();
    ASSERT_TRUE(WaitFor([&] { return dlg.loadError()->isVisible(); }));
    EXPECT_EQ(dlg.loadError()->text(),
              QStringLiteral("网页无法打开，请检查网络连接和网址后再试。"));

    Type(Address("login"));
    ASSERT_TRUE(WaitFor([&] { return SignedIn(); }));
    EXPECT_FALSE(dlg.loadError()->isVisible());
}

} // namespace
