#include "logintest.h"

#include "dlgwebopen.h"
#include "net/cookiejar.h"
#include "support/testblogs.h"

#include <QFile>
#include <QTest>
#include <QWebEngineView>

namespace {

fakelofter::Site GuardedSite() {
    fakelofter::Blog blog = MakeBlog({"相册 1", "相册 2", "相册 3"});
    blog.name = "guarded";
    blog.id = "100002";
    blog.cookie = "LOFTER_SESS=signed-in";
    fakelofter::Site site;
    site.blogs.push_back(blog);
    return site;
}

} // namespace

LoginTest::LoginTest()
    : workFolder(dir.path() + u'/')
    , server(GuardedSite()) {
    // Removed with all the tests' folders, once the browser engine has stopped writing.
    dir.setAutoRemove(false);
    // As the program does at start; the jar is process-wide, so this also forgets the cookies
    // of earlier tests.
    EXPECT_TRUE(LoadCookieJar(workFolder).isEmpty());
}

QString LoginTest::Address(const char* path) const {
    return QString::fromStdString(server.baseUrl()) + QString::fromUtf8(path);
}

QByteArray LoginTest::JarFile() const {
    QFile file(workFolder + QStringLiteral("cookies.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QWebEngineView* LoginTest::Browser(const CDlgWebOpen& dlg) {
    return qobject_cast<QWebEngineView*>(dlg.control(IDC_WEBBROWSER));
}

bool LoginTest::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}
