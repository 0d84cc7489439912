#include "logintest.h"

#include "dlgwebopen.h"
#include "net/cookiejar.h"

#include <QFile>
#include <QTest>
#include <QWebEngineView>

namespace {

fakelofter::Site GuardedSite() {
    fakelofter::Blog blog;
    blog.name = "guarded";
    blog.title = "春日手帖";
    blog.id = "100002";
    blog.cookie = "LOFTER_SESS=signed-in";
    for (int i = 1; i <= 3; ++i) {
        fakelofter::Post post;
        post.title = "相册 " + std::to_string(i);
        post.permalink = "1a2b_" + std::to_string(i);
        post.time = 1700000000000LL - i * 3600000LL;
        post.pictures.resize(1);
        blog.posts.push_back(post);
    }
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
    LoadCookieJar(workFolder);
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
